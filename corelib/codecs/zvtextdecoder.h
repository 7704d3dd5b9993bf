// ZvTextDecoder: decodes a byte stream that arrives in pieces with one codec,
// keeping the unfinished end of each piece for the next.
#ifndef ZVTEXTDECODER_H
#define ZVTEXTDECODER_H

#include "codecs/zvtextcodec.h"

class ZvTextDecoder
{
    ZV_DISABLE_COPY(ZvTextDecoder)
public:
    // The codec is not owned (codecs live in the registry).
    explicit ZvTextDecoder(const ZvTextCodec *codec, ZvTextCodec::ConversionFlags flags = ZvTextCodec::NoConversionFlags);
    ~ZvTextDecoder();

    // Replaces *target with the characters that the next length bytes complete.
    void toUnicode(ZvString *target, const char *chars, int length);
    // Whether any input so far was invalid.
    bool hasFailure() const noexcept;

private:
    const ZvTextCodec *m_codec;
    ZvTextCodec::ConverterState m_state;
};

#endif // ZVTEXTDECODER_H
