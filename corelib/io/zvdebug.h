// ZvDebug: composes one diagnostic message item by item and hands the whole
// text to the message handler when the last copy goes away. Strings and byte
// arrays are quoted with escapes so that invisible characters show.
#ifndef ZVDEBUG_H
#define ZVDEBUG_H

#include "global/zvglobal.h"
#include "global/zvlogging.h"
#include "serialization/zvtextstream.h"
#include "text/zvbytearray.h"
#include "text/zvchar.h"
#include "text/zvlatin1string.h"
#include "text/zvstring.h"
#include "text/zvstringview.h"
#include "tools/zvhash.h"
#include "tools/zvlist.h"

class ZvDebugStateSaver;

class ZvDebug
{
public:
    // A copy of the text stream's formatting state, as a state saver keeps it.
    struct FormatParams
    {
        int realNumberPrecision = 6;
        int integerBase = 0; // 0: decimal
        int fieldWidth = 0;
        ZvChar padChar = ZvChar(' ');
        int fieldAlignment = ZvTextStream::AlignRight;
        int realNumberNotation = 0; // significant digits
        uint numberFlags = 0;
    };

    // The record that all copies of one ZvDebug share.
    struct Stream
    {
        enum { NoQuotes = 0x1 };

        // ts only keeps the address of buffer, so buffer may come after it.
        Stream(ZvMessageType t, const ZvMessageContext &c)
            : ts(&buffer, ZvIODevice::WriteOnly), type(t), context(c) {}

        ZvTextStream ts; // writes straight into buffer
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
    ZvDebug &operator<<(short t) { stream->ts << t; return maybeSpace(); }
    ZvDebug &operator<<(ushort t) { stream->ts << t; return maybeSpace(); }
    ZvDebug &operator<<(int t) { stream->ts << t; return maybeSpace(); }
    ZvDebug &operator<<(uint t) { stream->ts << t; return maybeSpace(); }
    ZvDebug &operator<<(long t) { stream->ts << t; return maybeSpace(); }
    ZvDebug &operator<<(unsigned long t) { stream->ts << t; return maybeSpace(); }
    ZvDebug &operator<<(zvlonglong t) { stream->ts << t; return maybeSpace(); }
    ZvDebug &operator<<(zvulonglong t) { stream->ts << t; return maybeSpace(); }
    ZvDebug &operator<<(float t) { stream->ts << t; return maybeSpace(); }
    ZvDebug &operator<<(double t) { stream->ts << t; return maybeSpace(); }
    ZvDebug &operator<<(const char *t);
    ZvDebug &operator<<(const ZvString &t);
    ZvDebug &operator<<(ZvStringView t);
    ZvDebug &operator<<(ZvLatin1String t);
    ZvDebug &operator<<(const ZvByteArray &t);
    ZvDebug &operator<<(const void *t);

    void putString(const ZvChar *begin, zvsizetype length);
    void putByteArray(const char *begin, zvsizetype length);
    void putUcs4(uint ucs4);

private:
    friend class ZvDebugStateSaver;

    // Unformatted writes of quotes and escape prefixes.
    void write(const ZvChar *data, zvsizetype length) { stream->buffer.append(data, int(length)); }
    void write(const char *latin1) { stream->buffer.append(ZvLatin1String(latin1)); }
    static FormatParams params(const ZvTextStream &ts);
    static void setParams(ZvTextStream &ts, const FormatParams &params);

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
    ZvDebug::Stream *m_stream;
    bool m_spaceFlag;
    int m_flags;
    ZvDebug::FormatParams m_params;
};

// Lists as "(a, b)"; hashes as "ZvHash((key, value)(key, value))" in the
// table's own order. Elements are written with their own operators.
template <class T>
ZvDebug operator<<(ZvDebug debug, const ZvList<T> &list)
{
    ZvDebugStateSaver saver(debug);
    debug.nospace() << "(";
    for (int i = 0; i < list.size(); ++i) {
        if (i)
            debug << ", ";
        debug << list.at(i);
    }
    debug << ")";
    return debug;
}

template <class Key, class T>
ZvDebug operator<<(ZvDebug debug, const ZvHash<Key, T> &hash)
{
    ZvDebugStateSaver saver(debug);
    debug.nospace() << "ZvHash(";
    for (auto it = hash.constBegin(); it != hash.constEnd(); ++it)
        debug << "(" << it.key() << ", " << it.value() << ")";
    debug << ")";
    return debug;
}

#endif // ZVDEBUG_H
