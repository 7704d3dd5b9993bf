// The seven Unicode codecs of the registry. The BE and LE variants differ from
// their base only in name, MIB number and the byte order they convert with.
#ifndef ZVUTFCODEC_P_H
#define ZVUTFCODEC_P_H

#include "codecs/zvtextcodec.h"
#include "text/zvstringconverter_p.h"

struct ZvUtf32
{
    // Byte orders as ZvUtf16's. Without a state a leftover of one to three
    // bytes is dropped; with one it waits (pendingCount, stateData word 1).
    // A value in the surrogate range or above U+10FFFF becomes U+FFFD and is
    // counted in invalidCount.
    static ZvString convertToUnicode(const char *bytes, int length, ZvTextCodec::ConverterState *state,
                                     int byteOrder = ZvUtf16::DetectByteOrder);
    // Unpaired surrogates become U+FFFD.
    static ZvByteArray convertFromUnicode(const ZvChar *units, int length, ZvTextCodec::ConverterState *state,
                                          int byteOrder = ZvUtf16::DetectByteOrder);
};

class ZvUtf8Codec : public ZvTextCodec
{
public:
    ZvByteArray name() const override;
    int mibEnum() const override;
    ZvString convertToUnicode(const char *in, int length, ConverterState *state) const override;
    ZvByteArray convertFromUnicode(const ZvChar *in, int length, ConverterState *state) const override;
};

class ZvUtf16Codec : public ZvTextCodec
{
public:
    ZvUtf16Codec() : m_byteOrder(ZvUtf16::DetectByteOrder) {}
    ZvByteArray name() const override;
    int mibEnum() const override;
    ZvString convertToUnicode(const char *in, int length, ConverterState *state) const override;
    ZvByteArray convertFromUnicode(const ZvChar *in, int length, ConverterState *state) const override;

protected:
    explicit ZvUtf16Codec(int byteOrder) : m_byteOrder(byteOrder) {}

private:
    int m_byteOrder;
};

class ZvUtf16BECodec : public ZvUtf16Codec
{
public:
    ZvUtf16BECodec() : ZvUtf16Codec(ZvUtf16::BigEndian) {}
    ZvByteArray name() const override;
    int mibEnum() const override;
};

class ZvUtf16LECodec : public ZvUtf16Codec
{
public:
    ZvUtf16LECodec() : ZvUtf16Codec(ZvUtf16::LittleEndian) {}
    ZvByteArray name() const override;
    int mibEnum() const override;
};

class ZvUtf32Codec : public ZvTextCodec
{
public:
    ZvUtf32Codec() : m_byteOrder(ZvUtf16::DetectByteOrder) {}
    ZvByteArray name() const override;
    int mibEnum() const override;
    ZvString convertToUnicode(const char *in, int length, ConverterState *state) const override;
    ZvByteArray convertFromUnicode(const ZvChar *in, int length, ConverterState *state) const override;

protected:
    explicit ZvUtf32Codec(int byteOrder) : m_byteOrder(byteOrder) {}

private:
    int m_byteOrder;
};

class ZvUtf32BECodec : public ZvUtf32Codec
{
public:
    ZvUtf32BECodec() : ZvUtf32Codec(ZvUtf16::BigEndian) {}
    ZvByteArray name() const override;
    int mibEnum() const override;
};

class ZvUtf32LECodec : public ZvUtf32Codec
{
public:
    ZvUtf32LECodec() : ZvUtf32Codec(ZvUtf16::LittleEndian) {}
    ZvByteArray name() const override;
    int mibEnum() const override;
};

#endif // ZVUTFCODEC_P_H
