#include "codecs/zvlatincodec_p.h"
#include "text/zvstringconverter_p.h"

namespace {

// The eight bytes where ISO-8859-15 differs from ISO-8859-1, with the
// ISO-8859-15 character of each.
struct ZvLatin15Difference
{
    uchar byte;
    ushort unit;
};
constexpr ZvLatin15Difference latin15Differences[] = {
    { 0xa4, 0x20ac }, { 0xa6, 0x0160 }, { 0xa8, 0x0161 }, { 0xb4, 0x017d },
    { 0xb8, 0x017e }, { 0xbc, 0x0152 }, { 0xbd, 0x0153 }, { 0xbe, 0x0178 },
};

inline uchar replacementByte(const ZvTextCodec::ConverterState *state) noexcept
{
    return state && (state->flags & ZvTextCodec::InvalidToNull) ? 0 : uchar('?');
}

// Encodes unit by unit through toByte (a byte, or -1 for a unit the encoding
// cannot hold) and counts the replaced units in the state.
template <typename ToByte>
ZvByteArray encodeSingleBytes(const ZvChar *in, int length, ZvTextCodec::ConverterState *state, ToByte toByte)
{
    if (length < 0 || !in)
        length = 0;
    const uchar replacement = replacementByte(state);
    ZvByteArray result(length, Vela::Uninitialized);
    uchar *out = reinterpret_cast<uchar *>(result.data());
    const ushort *src = reinterpret_cast<const ushort *>(in);
    int invalid = 0;
    for (int i = 0; i < length; ++i) {
        const int byte = toByte(src[i]);
        if (byte < 0) {
            out[i] = replacement;
            ++invalid;
        } else {
            out[i] = uchar(byte);
        }
    }
    if (state)
        state->invalidCount += invalid;
    return result;
}

} // namespace

ZvByteArray ZvLatin1Codec::name() const
{
    return ZvByteArray("ISO-8859-1");
}

ZvList<ZvByteArray> ZvLatin1Codec::aliases() const
{
    ZvList<ZvByteArray> list;
    for (const char *alias : { "latin1", "CP819", "IBM819", "iso-ir-100", "csISOLatin1" })
        list.append(ZvByteArray(alias));
    return list;
}

int ZvLatin1Codec::mibEnum() const
{
    return 4;
}

ZvString ZvLatin1Codec::convertToUnicode(const char *in, int length, ConverterState *) const
{
    if (!in)
        return ZvString();
    return ZvString::fromLatin1(in, length);
}

ZvByteArray ZvLatin1Codec::convertFromUnicode(const ZvChar *in, int length, ConverterState *state) const
{
    if (!state || !(state->flags & ZvTextCodec::InvalidToNull)) {
        // The common case in bulk: the narrowing already writes '?'.
        int invalid = 0;
        const ushort *units = reinterpret_cast<const ushort *>(in);
        if (state) {
            for (int i = 0; i < length; ++i)
                invalid += units[i] > 0xff;
            state->invalidCount += invalid;
        }
        if (length <= 0 || !in)
            return ZvByteArray("", 0);
        ZvByteArray result(length, Vela::Uninitialized);
        vela_to_latin1(reinterpret_cast<uchar *>(result.data()), units, length);
        return result;
    }
    return encodeSingleBytes(in, length, state, [](ushort u) { return u > 0xff ? -1 : int(u); });
}

ZvByteArray ZvLatin15Codec::name() const
{
    return ZvByteArray("ISO-8859-15");
}

ZvList<ZvByteArray> ZvLatin15Codec::aliases() const
{
    ZvList<ZvByteArray> list;
    list.append(ZvByteArray("latin9"));
    return list;
}

int ZvLatin15Codec::mibEnum() const
{
    return 111;
}

ZvString ZvLatin15Codec::convertToUnicode(const char *in, int length, ConverterState *) const
{
    if (!in)
        return ZvString();
    ZvString result = ZvString::fromLatin1(in, length);
    ushort *units = reinterpret_cast<ushort *>(result.data());
    const int size = result.size();
    for (int i = 0; i < size; ++i) {
        const ushort u = units[i];
        if (u < 0xa4 || u > 0xbe)
            continue;
        for (const ZvLatin15Difference &d : latin15Differences) {
            if (d.byte == u) {
                units[i] = d.unit;
                break;
            }
        }
    }
    return result;
}

ZvByteArray ZvLatin15Codec::convertFromUnicode(const ZvChar *in, int length, ConverterState *state) const
{
    ZvByteArray result = encodeSingleBytes(in, length, state, [](ushort u) {
        if (u < 0xa4 || (u > 0xbe && u <= 0xff))
            return int(u);
        for (const ZvLatin15Difference &d : latin15Differences) {
            if (d.unit == u)
                return int(d.byte);
            if (d.byte == u)
                return -1; // the ISO-8859-1 character that this byte no longer means
        }
        return u <= 0xff ? int(u) : -1;
    });
    if (state)
        state->pendingCount = 0;
    return result;
}
