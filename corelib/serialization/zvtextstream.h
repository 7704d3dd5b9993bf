// ZvTextStream: reads and writes text over a device, a string or a byte
// array, converting at the device boundary and laying numbers and strings
// out in padded fields. Output is gathered and handed to the device in blocks.
#ifndef ZVTEXTSTREAM_H
#define ZVTEXTSTREAM_H

#include "io/zviodevice.h"
#include "text/zvchar.h"
#include "text/zvlatin1string.h"
#include "text/zvstring.h"
#include "text/zvstringref.h"
#include "text/zvstringview.h"

#include <cstdio>

class ZvTextCodec;
class ZvTextStreamPrivate;

class ZvTextStream
{
    ZV_DISABLE_COPY(ZvTextStream)
public:
    enum FieldAlignment { AlignLeft = 0, AlignRight = 1, AlignCenter = 2, AlignAccounting = 3 };
    enum Status { Ok = 0, WriteFailed = 3 };
    enum NumberFlag { ShowBase = 0x1 };

    ZvTextStream();
    explicit ZvTextStream(ZvIODevice *device);
    ZvTextStream(ZvString *string, ZvIODevice::OpenMode openMode = ZvIODevice::ReadWrite);
    ZvTextStream(ZvByteArray *array, ZvIODevice::OpenMode openMode = ZvIODevice::ReadWrite);
    explicit ZvTextStream(const ZvByteArray &array, ZvIODevice::OpenMode openMode = ZvIODevice::ReadOnly);
    ZvTextStream(FILE *fileHandle, ZvIODevice::OpenMode openMode = ZvIODevice::ReadWrite);
    virtual ~ZvTextStream();

    ZvIODevice *device() const;
    Status status() const;

    // Writes go through the codec from now on (null: the installed locale
    // codec, or Latin-1); the codec is not owned.
    void setCodec(ZvTextCodec *codec);
    // By name or alias, compared case-insensitively; an unknown name leaves
    // the codec as it was. Reading decodes through the set codec.
    void setCodec(const char *codecName);
    ZvTextCodec *codec() const;
    // On: a Unicode byte-order mark at the start of the data read selects
    // its codec instead of the set one. Off by default.
    void setAutoDetectUnicode(bool enabled);
    bool autoDetectUnicode() const;

    void setFieldAlignment(FieldAlignment alignment);
    FieldAlignment fieldAlignment() const;
    void setPadChar(ZvChar ch);
    ZvChar padChar() const;
    void setFieldWidth(int width);
    int fieldWidth() const;
    void setIntegerBase(int base);
    int integerBase() const;
    void reset();

    void flush();

    bool atEnd() const;
    ZvString readAll();
    ZvString readLine(zvint64 maxlen = 0);
    bool readLineInto(ZvString *line, zvint64 maxlen = 0);

    ZvTextStream &operator<<(ZvChar ch);
    ZvTextStream &operator<<(char ch);
    ZvTextStream &operator<<(signed short i);
    ZvTextStream &operator<<(unsigned short i);
    ZvTextStream &operator<<(signed int i);
    ZvTextStream &operator<<(unsigned int i);
    ZvTextStream &operator<<(signed long i);
    ZvTextStream &operator<<(unsigned long i);
    ZvTextStream &operator<<(zvlonglong i);
    ZvTextStream &operator<<(zvulonglong i);
    ZvTextStream &operator<<(float f);
    ZvTextStream &operator<<(double f);
    ZvTextStream &operator<<(const ZvString &s);
    ZvTextStream &operator<<(ZvStringView s);
    ZvTextStream &operator<<(ZvLatin1String s);
    ZvTextStream &operator<<(const ZvStringRef &s);
    ZvTextStream &operator<<(const ZvByteArray &array);
    ZvTextStream &operator<<(const char *c);
    ZvTextStream &operator<<(const void *ptr);

private:
    // The debug stream saves and restores the whole formatting state.
    friend class ZvDebug;
    ZvTextStreamPrivate *const d_ptr;
};

typedef ZvTextStream &(*ZvTextStreamFunction)(ZvTextStream &);

inline ZvTextStream &operator<<(ZvTextStream &s, ZvTextStreamFunction f)
{
    return f(s);
}

// Sets one formatting value; made by vela_set_field_width and vela_set_pad_char.
class ZvTextStreamManipulator
{
public:
    typedef void (ZvTextStream::*IntSetter)(int);
    typedef void (ZvTextStream::*CharSetter)(ZvChar);

    constexpr ZvTextStreamManipulator(IntSetter m, int a) noexcept : m_intSetter(m), m_charSetter(nullptr), m_arg(a), m_ch() {}
    constexpr ZvTextStreamManipulator(CharSetter m, ZvChar c) noexcept : m_intSetter(nullptr), m_charSetter(m), m_arg(0), m_ch(c) {}

    void exec(ZvTextStream &s) const
    {
        if (m_intSetter)
            (s.*m_intSetter)(m_arg);
        else
            (s.*m_charSetter)(m_ch);
    }

private:
    IntSetter m_intSetter;
    CharSetter m_charSetter;
    int m_arg;
    ZvChar m_ch;
};

inline ZvTextStream &operator<<(ZvTextStream &s, ZvTextStreamManipulator m)
{
    m.exec(s);
    return s;
}

inline ZvTextStreamManipulator vela_set_field_width(int width)
{
    return ZvTextStreamManipulator(&ZvTextStream::setFieldWidth, width);
}

inline ZvTextStreamManipulator vela_set_pad_char(ZvChar ch)
{
    return ZvTextStreamManipulator(&ZvTextStream::setPadChar, ch);
}

namespace Vela {
ZvTextStream &hex(ZvTextStream &s);
ZvTextStream &reset(ZvTextStream &s);
ZvTextStream &endl(ZvTextStream &s);
} // namespace Vela

#endif // ZVTEXTSTREAM_H
