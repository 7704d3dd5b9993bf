#include "zvtextcodec.h"

#include <cstdlib>

namespace {
// Set once by a tool that carries codecs; the library itself never sets it.
ZvTextCodec *localeCodec = nullptr;
} // namespace

ZvTextCodec::ConverterState::~ConverterState()
{
    std::free(privateData);
}

ZvList<ZvByteArray> ZvTextCodec::aliases() const
{
    return ZvList<ZvByteArray>();
}

ZvTextCodec::~ZvTextCodec()
{
    if (localeCodec == this)
        localeCodec = nullptr;
}

ZvTextCodec *ZvTextCodec::codecForLocale() noexcept
{
    return localeCodec;
}

void ZvTextCodec::setCodecForLocale(ZvTextCodec *codec) noexcept
{
    localeCodec = codec;
}
