/*
 * Hands each piece of a byte stream to the codec's decoder, chosen by MIB number, with one
 * converter state carrying unfinished bytes and the error count between calls. Latin-1 and UTF-8
 * skip the codec's virtual conversion.
 */
#include "codecs/zvtextdecoder.h"
#include "text/zvstringconverter_p.h"

ZvTextDecoder::ZvTextDecoder(const ZvTextCodec *codec, ZvTextCodec::ConversionFlags flags)
    : m_codec(codec), m_state(flags)
{
}

ZvTextDecoder::~ZvTextDecoder() = default;

void ZvTextDecoder::toUnicode(ZvString *target, const char *chars, int length)
{
    if (length < 0)
        length = 0;
    switch (m_codec->mibEnum()) {
    case 4: // ISO-8859-1: widened into the target's own buffer when it can be reused
        target->resize(length);
        if (length > 0)
            vela_from_latin1(reinterpret_cast<ushort *>(target->data()), chars, size_t(length));
        break;
    case 106:
        ZvUtf8::convertToUnicode(target, chars, length, &m_state);
        break;
    default:
        *target = m_codec->convertToUnicode(chars, length, &m_state);
        break;
    }
}

bool ZvTextDecoder::hasFailure() const noexcept
{
    // Latin-1 input does not touch the state, so it cannot report a failure.
    return m_state.invalidCount != 0;
}
