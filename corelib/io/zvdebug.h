// ZvDebug: composes one diagnostic message item by item and hands the whole
// text to the message handler when the last copy goes away. Strings and byte
// arrays are quoted with escapes so that invisible characters show.
#ifndef ZVDEBUG_H
#define ZVDEBUG_H

#include "global/zvglobal.h"
#include "global/zvlogging.h"
#include "text/zvbytearray.h"
#include "text/zvchar.h"
#include "text/zvlatin1string.h"
#include "text/zvstring.h"
#include "text/zvstringview.h"

class ZvDebugStateSaver;

class ZvDebug
{
public:
    // The formatting state of the stream's text output.
    struct FormatParams
    {
        int realNumberPrecision = 6;
        int integerBase = 0; // 0: decimal
        int fieldWidth = 0;
        ZvChar padChar = ZvChar(' ');
        int fieldAlignment = AlignRight;
        int realNumberNotation = 0; // significant digits
        int numberFlags = 0;
    };
    enum FieldAlignment { AlignLeft, AlignRight, AlignCenter, AlignAccounting };
    enum NumberFlag { ShowBase = 0x1 };

    // The record that all copies of one ZvDebug share.
    struct Stream
    {
        enum { NoQuotes = 0x1 };

        Stream(ZvMessageType t, const ZvMessageContext &c) : type(t), context(c) {}

        FormatParams params; // the text output's state; writes go to buffer
        ZvString buffer;
        int ref = 1;
        ZvMessageType type;
        bool space = true;
        bool messageOutput = true;
        ZvMessageContext context;
        int flags = 0;
    };

    explicit ZvDebug(ZvMessageType type, const ZvMessageContext &context = ZvMessageContext());
    ZvDebug(const ZvDebug &other) : stream(other.stream) { ++stream->ref; }
    ZvDebug &operator=(const ZvDebug &other);
    ~ZvDebug();

    ZvDebug &nospace() { stream->space = false; return *this; }
    ZvDebug &maybeSpace()
    {
        if (stream->space)
            stream->buffer.append(ZvChar(' '));
        return *this;
    }
    ZvDebug &noquote() { stream->flags |= Stream::NoQuotes; return *this; }

    ZvDebug &operator<<(bool t);
    ZvDebug &operator<<(ZvChar t);
    ZvDebug &operator<<(short t) { return putInteger(t); }
    ZvDebug &operator<<(ushort t) { return putUnsigned(t); }
    ZvDebug &operator<<(int t) { return putInteger(t); }
    ZvDebug &operator<<(uint t) { return putUnsigned(t); }
    ZvDebug &operator<<(long t) { return putInteger(t); }
    ZvDebug &operator<<(unsigned long t) { return putUnsigned(t); }
    ZvDebug &operator<<(qlonglong t) { return putInteger(t); }
    ZvDebug &operator<<(qulonglong t) { return putUnsigned(t); }
    ZvDebug &operator<<(float t) { return operator<<(double(t)); }
    ZvDebug &operator<<(double t);
    ZvDebug &operator<<(const char *t);
    ZvDebug &operator<<(const ZvString &t);
    ZvDebug &operator<<(ZvStringView t);
    ZvDebug &operator<<(ZvLatin1String t);
    ZvDebug &operator<<(const ZvByteArray &t);
    ZvDebug &operator<<(const void *t);

    void putString(const ZvChar *begin, qsizetype length);
    void putByteArray(const char *begin, qsizetype length);
    void putUcs4(uint ucs4);

private:
    friend class ZvDebugStateSaver;

    ZvDebug &putInteger(qlonglong value);
    ZvDebug &putUnsigned(qulonglong value);
    // The text output: plain writes, and writes laid out in the field.
    void write(const ZvChar *data, qsizetype length);
    void write(const char *latin1);
    void putPadded(const ZvChar *data, qsizetype length, bool number);
    void putNumber(qulonglong magnitude, bool negative);

    Stream *stream;
};

// Saves spacing, quoting and formatting of a stream; the destructor puts them
// back, so an output operator can change them for its own items.
class ZvDebugStateSaver
{
    ZV_DISABLE_COPY(ZvDebugStateSaver)
public:
    explicit ZvDebugStateSaver(ZvDebug &dbg);
    ~ZvDebugStateSaver();

private:
    ZvDebug::Stream *stream;
    bool spaceFlag;
    int flags;
    ZvDebug::FormatParams params;
};

#endif // ZVDEBUG_H
