/*
 * Builds a diagnostic message in a record shared by all copies of a ZvDebug and delivers it when
 * the last copy is destroyed. Items reach the record's buffer in two ways, through the text
 * stream, which applies number formatting and field widths, or by direct appending, which does
 * not. Each item ends with maybeSpace(), so the spacing flag decides what separates items. Strings
 * and byte arrays are quoted and escaped unless NoQuotes is set, and ZvDebugStateSaver confines
 * temporary changes of format to one operator.
 */
#include "zvdebug.h"

#include "serialization/zvtextstream_p.h"

namespace {

const char hexDigits[] = "0123456789ABCDEF";

bool isPrintable(uint ucs4)
{
    return ZvChar::isPrint(ucs4);
}

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

} // namespace

ZvDebug::ZvDebug(ZvMessageType type, const ZvMessageContext &context) : stream(new Stream(type, context))
{
    ZV_CHECK_PTR(stream);
}

ZvDebug &ZvDebug::operator=(const ZvDebug &other)
{
    // Objects that already share a record need no change, which also covers self-assignment.
    if (stream != other.stream) {
        // The copy raises the count first, so the decrement below cannot reach zero. If this
        // object was the last holder, the destructor of old then delivers the message.
        ZvDebug old(*this);
        --stream->ref; // old now holds the reference this object gave up
        stream = other.stream;
        ++stream->ref;
    }
    return *this;
}

ZvDebug::~ZvDebug()
{
    if (--stream->ref != 0)
        return;
    // Each item appended its own separator, so the last one leaves a space with nothing after it.
    if (stream->space && stream->buffer.endsWith(ZvChar(' ')))
        stream->buffer.chop(1);
    if (stream->messageOutput)
        vela_message_output(stream->type, stream->context, stream->buffer);
    delete stream;
}

// ---- the text stream's formatting state ----

ZvDebug::FormatParams ZvDebug::params(const ZvTextStream &ts)
{
    // Copies the fields one by one into a struct of ZvDebug's own, so the header needs no
    // knowledge of the text stream's private record.
    const ZvTextStreamPrivate::Params &p = ts.d_ptr->params;
    FormatParams saved;
    saved.realNumberPrecision = p.realNumberPrecision;
    saved.integerBase = p.integerBase;
    saved.fieldWidth = p.fieldWidth;
    saved.padChar = p.padChar;
    saved.fieldAlignment = p.fieldAlignment;
    saved.realNumberNotation = p.realNumberNotation;
    saved.numberFlags = p.numberFlags;
    return saved;
}

void ZvDebug::setParams(ZvTextStream &ts, const FormatParams &saved)
{
    ZvTextStreamPrivate::Params &p = ts.d_ptr->params;
    p.realNumberPrecision = saved.realNumberPrecision;
    p.integerBase = saved.integerBase;
    p.fieldWidth = saved.fieldWidth;
    p.padChar = saved.padChar;
    p.fieldAlignment = ZvTextStream::FieldAlignment(saved.fieldAlignment);
    p.realNumberNotation = saved.realNumberNotation;
    p.numberFlags = saved.numberFlags;
}

// ---- items ----

ZvDebug &ZvDebug::operator<<(bool t)
{
    stream->ts << (t ? "true" : "false");
    return maybeSpace();
}

ZvDebug &ZvDebug::operator<<(ZvChar t)
{
    // A ZvChar is one 16-bit unit, so this path gives at most the four-digit form; eight digits
    // need a direct call of putUcs4().
    putUcs4(t.unicode());
    return maybeSpace();
}

ZvDebug &ZvDebug::operator<<(const char *t)
{
    // Plain C strings are taken as UTF-8 and written without quotes or escapes, which suits
    // labels.
    stream->ts << ZvString::fromUtf8(t);
    return maybeSpace();
}

ZvDebug &ZvDebug::operator<<(const ZvString &t)
{
    putString(t.constData(), t.size());
    return maybeSpace();
}

ZvDebug &ZvDebug::operator<<(ZvStringView t)
{
    putString(t.data(), t.size());
    return maybeSpace();
}

ZvDebug &ZvDebug::operator<<(ZvLatin1String t)
{
    const ZvString text(t);
    putString(text.constData(), text.size());
    return maybeSpace();
}

ZvDebug &ZvDebug::operator<<(const ZvByteArray &t)
{
    putByteArray(t.constData(), t.size());
    return maybeSpace();
}

ZvDebug &ZvDebug::operator<<(const void *t)
{
    stream->ts << t;
    return maybeSpace();
}

// ---- quoting and escaping ----

void ZvDebug::putString(const ZvChar *begin, zvsizetype length)
{
    // Unquoted text goes through the text stream and so obeys the field width and padding; the
    // quoted form below bypasses both.
    if (stream->flags & Stream::NoQuotes) {
        stream->ts << ZvStringView(begin, length);
        return;
    }

    ZvDebugStateSaver saver(*this);
    stream->ts.reset();
    ZvString &out = stream->buffer;
    out.append(ZvChar('"'));
    const ZvChar *p = begin;
    const ZvChar *const end = begin + length;
    while (p != end) {
        // Printable runs go out in one piece.
        const ZvChar *run = p;
        // Stops at a quote and a backslash although they are printable, because both need an
        // escape inside the quotes.
        while (p != end && p->unicode() != '\\' && p->unicode() != '"' && isPrintable(p->unicode()))
            ++p;
        if (p != run)
            out.append(run, int(p - run));
        if (p == end)
            break;

        const ushort u = p->unicode();
        char escape = 0;
        switch (u) {
        case '"': escape = '"'; break;
        case '\\': escape = '\\'; break;
        case 0x08: escape = 'b'; break;
        case 0x09: escape = 't'; break;
        case 0x0a: escape = 'n'; break;
        case 0x0c: escape = 'f'; break;
        case 0x0d: escape = 'r'; break;
        default: break;
        }
        if (escape) {
            out.append(ZvChar('\\'));
            out.append(ZvChar(escape));
            ++p;
            continue;
        }
        if (ZvChar::isHighSurrogate(u) && p + 1 != end && ZvChar::isLowSurrogate(p[1].unicode())) {
            // Each half carries ten bits. For D83D DE00 this is 0xF400 + 0x200 + 0x10000 =
            // 0x1F600.
            const uint ucs4 = ((uint(u) - 0xd800) << 10) + (uint(p[1].unicode()) - 0xdc00) + 0x10000;
            if (isPrintable(ucs4)) {
                out.append(p, 2);
            } else {
                // Code points above 0xFFFF take eight digits, so the escape has a fixed length and
                // following text cannot be read as part of it.
                out.append(ZvLatin1String("\\U"));
                for (int shift = 28; shift >= 0; shift -= 4)
                    out.append(ZvChar(hexDigits[(ucs4 >> shift) & 0xf]));
            }
            p += 2;
            continue;
        }
        out.append(ZvLatin1String("\\u"));
        for (int shift = 12; shift >= 0; shift -= 4)
            out.append(ZvChar(hexDigits[(u >> shift) & 0xf]));
        ++p;
    }
    out.append(ZvChar('"'));
}

void ZvDebug::putByteArray(const char *begin, zvsizetype length)
{
    if (stream->flags & Stream::NoQuotes) {
        stream->ts << ZvString::fromUtf8(begin, int(length));
        return;
    }

    ZvDebugStateSaver saver(*this);
    stream->ts.reset();
    ZvString &out = stream->buffer;
    out.append(ZvChar('"'));
    bool afterHexEscape = false;
    for (zvsizetype i = 0; i < length; ++i) {
        const uchar b = uchar(begin[i]);
        // In C and C++ a \x escape takes in every hex digit that follows. Closing and reopening
        // the quotes ends it: the bytes 01 41 become "\x01""A", where "\x01A" would be read as a
        // single escape.
        if (afterHexEscape && isHexDigit(char(b)))
            out.append(ZvLatin1String("\"\""));
        afterHexEscape = false;
        char escape = 0;
        switch (b) {
        case '"': escape = '"'; break;
        case '\\': escape = '\\'; break;
        case 0x08: escape = 'b'; break;
        case 0x09: escape = 't'; break;
        case 0x0a: escape = 'n'; break;
        case 0x0c: escape = 'f'; break;
        case 0x0d: escape = 'r'; break;
        default: break;
        }
        if (escape) {
            out.append(ZvChar('\\'));
            out.append(ZvChar(escape));
        } else if (b >= 0x20 && b < 0x7f) {
            out.append(ZvChar(char(b)));
        } else {
            // Bytes from 0x80 up are shown one by one and not decoded, so invalid UTF-8 stays
            // visible as it is.
            out.append(ZvLatin1String("\\x"));
            out.append(ZvChar(hexDigits[b >> 4]));
            out.append(ZvChar(hexDigits[b & 0xf]));
            afterHexEscape = true;
        }
    }
    out.append(ZvChar('"'));
}

void ZvDebug::putUcs4(uint ucs4)
{
    const bool quoting = !(stream->flags & Stream::NoQuotes);
    ZvTextStream &ts = stream->ts;
    if (quoting)
        write("'");
    // Control characters are written without padding, so 0x0A appears as \xa.
    if (ucs4 < 0x20) {
        write("\\x");
        ts << Vela::hex << ucs4 << Vela::reset;
    } else if (ucs4 < 0x80) {
        const ZvChar ch{ char(ucs4) };
        write(&ch, 1);
    } else {
        const bool wide = ucs4 > 0xffff;
        write(wide ? "\\U" : "\\u");
        ts << vela_set_field_width(wide ? 8 : 4) << vela_set_pad_char(ZvChar('0')) << Vela::hex << ucs4
           << Vela::reset;
    }
    if (quoting)
        write("'");
}

// ---- state saver ----

ZvDebugStateSaver::ZvDebugStateSaver(ZvDebug &dbg)
    : m_stream(dbg.stream), m_spaceFlag(dbg.stream->space), m_flags(dbg.stream->flags),
      m_params(ZvDebug::params(dbg.stream->ts))
{
}

// Puts the settings back and evens out the separator. The saver holds the stream without counting
// a reference, so the ZvDebug it was made from must outlive it.
ZvDebugStateSaver::~ZvDebugStateSaver()
{
    const bool currentSpaces = m_stream->space;
    // Spacing was switched on only inside the operator, so the space its last item added is not
    // wanted outside.
    if (currentSpaces && !m_spaceFlag && m_stream->buffer.endsWith(ZvChar(' ')))
        m_stream->buffer.chop(1);
    m_stream->space = m_spaceFlag;
    ZvDebug::setParams(m_stream->ts, m_params);
    m_stream->flags = m_flags;
    // The opposite case: the operator ran under nospace(). A list written as "(1, 2)" gets here
    // the one space that separates it from the next item.
    if (!currentSpaces && m_spaceFlag)
        m_stream->buffer.append(ZvChar(' '));
}
