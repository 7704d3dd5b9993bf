// The two single-byte codecs of the registry: ISO-8859-1, the last resort for
// the system locale, and ISO-8859-15, which "@euro" locales pick.
#ifndef ZVLATINCODEC_P_H
#define ZVLATINCODEC_P_H

#include "codecs/zvtextcodec.h"

class ZvLatin1Codec : public ZvTextCodec
{
public:
    ZvByteArray name() const override;
    ZvList<ZvByteArray> aliases() const override;
    int mibEnum() const override;
    ZvString convertToUnicode(const char *in, int length, ConverterState *state) const override;
    ZvByteArray convertFromUnicode(const ZvChar *in, int length, ConverterState *state) const override;
};

class ZvLatin15Codec : public ZvTextCodec
{
public:
    ZvByteArray name() const override;
    ZvList<ZvByteArray> aliases() const override;
    int mibEnum() const override;
    ZvString convertToUnicode(const char *in, int length, ConverterState *state) const override;
    ZvByteArray convertFromUnicode(const ZvChar *in, int length, ConverterState *state) const override;
};

#endif // ZVLATINCODEC_P_H
