// The state behind ZvTextStream: the device or string, the two buffers and
// the formatting parameters.
#ifndef ZVTEXTSTREAM_P_H
#define ZVTEXTSTREAM_P_H

#include "codecs/zvtextcodec.h"
#include "serialization/zvtextstream.h"
#include "text/zvlocale.h"

class ZvMessageLogger;

class ZvTextStreamPrivate
{
    ZV_DISABLE_COPY(ZvTextStreamPrivate)
public:
    explicit ZvTextStreamPrivate(ZvTextStream *q);
    ~ZvTextStreamPrivate();

    struct Params
    {
        int realNumberPrecision = 6;
        int integerBase = 0;
        int fieldWidth = 0;
        ZvChar padChar = ZvChar(' ');
        ZvTextStream::FieldAlignment fieldAlignment = ZvTextStream::AlignRight;
        int realNumberNotation = 0;
        uint numberFlags = 0;
    };

    ZvIODevice *device = nullptr;
    ZvString *string = nullptr;
    int stringOffset = 0;
    ZvString writeBuffer;
    ZvString readBuffer;
    int readBufferOffset = 0;
    Params params;
    ZvTextStream::Status status = ZvTextStream::Ok;
    ZvLocale locale;
    int lastTokenSize = 0;
    bool deleteDevice = false;
    // Set by setCodec; null follows the installed locale codec (or Latin-1).
    ZvTextCodec *codec = nullptr;
    // The codec's state, kept for the whole stream (no byte-order mark).
    ZvTextCodec::ConverterState writeConverterState{ZvTextCodec::HeaderDone};
    // Reading decodes through the codec when one is set; a sequence cut at a
    // block's end is carried in this state.
    ZvTextCodec::ConverterState readConverterState;
    bool autoDetectUnicode = false;
    bool readStarted = false;

    ZvTextStream *publicObject;

    // Warns through logger, the caller's context, when there is nothing to work on.
    bool checkValid(const ZvMessageLogger &logger) const;

    void write(const ZvChar *data, int len);
    void write(ZvLatin1String data);
    void write(ZvChar ch);
    void writePadding(int len);
    void putChar(ZvChar ch);
    void putString(const ZvChar *data, int len, bool number = false);
    void putString(ZvLatin1String data, bool number = false);
    void putNumber(zvulonglong number, bool negative);
    void flushWriteBuffer();

    bool fillReadBuffer(zvint64 maxBytes = -1);
    void consume(int nchars);
    ZvString read(int maxlen);
    bool scanLine(zvint64 maxlen, const ZvChar **ptr, int *length);

    struct PaddingResult
    {
        int left;
        int right;
    };
    PaddingResult padding(int len) const;
};

#endif // ZVTEXTSTREAM_P_H
