#include "zvdebug.h"

#include "text/zvlocale_p.h"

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
    if (stream != other.stream) {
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
    if (stream->space && stream->buffer.endsWith(ZvChar(' ')))
        stream->buffer.chop(1);
    if (stream->messageOutput)
        vela_message_output(stream->type, stream->context, stream->buffer);
    delete stream;
}

// ---- text output ----

void ZvDebug::write(const ZvChar *data, qsizetype length)
{
    stream->buffer.append(data, int(length));
}

void ZvDebug::write(const char *latin1)
{
    stream->buffer.append(ZvLatin1String(latin1));
}

void ZvDebug::putPadded(const ZvChar *data, qsizetype length, bool number)
{
    const FormatParams &params = stream->params;
    if (length >= params.fieldWidth) {
        write(data, length);
        return;
    }
    const int pad = params.fieldWidth - int(length);
    int left = 0;
    int right = 0;
    switch (params.fieldAlignment) {
    case AlignLeft:
        right = pad;
        break;
    case AlignCenter:
        left = pad / 2;
        right = pad - left;
        break;
    default:
        left = pad;
        break;
    }
    if (params.fieldAlignment == AlignAccounting && number && length > 0) {
        const ZvLocaleData *c = ZvLocaleData::c();
        if (data[0] == c->minusSign() || data[0] == c->plusSign()) {
            write(data, 1);
            ++data;
            --length;
        }
    }
    stream->buffer.append(ZvString(left, params.padChar));
    write(data, length);
    stream->buffer.append(ZvString(right, params.padChar));
}

void ZvDebug::putNumber(qulonglong magnitude, bool negative)
{
    const FormatParams &params = stream->params;
    const ZvLocaleData *c = ZvLocaleData::c();
    const unsigned flags = (params.numberFlags & ShowBase) ? unsigned(ZvLocaleData::ShowBasePrefix)
                                                           : unsigned(ZvLocaleData::NoFlags);
    const int base = params.integerBase ? params.integerBase : 10;
    ZvString text;
    if (negative && base == 10) {
        text = c->longLongToString(-qlonglong(magnitude - 1) - 1, -1, base, -1, flags);
    } else if (negative) {
        text = ZvString(c->minusSign());
        text.append(c->unsLongLongToString(magnitude, -1, base, -1, flags));
    } else {
        text = c->unsLongLongToString(magnitude, -1, base, -1, flags);
    }
    putPadded(text.constData(), text.size(), true);
}

ZvDebug &ZvDebug::putInteger(qlonglong value)
{
    // The magnitude of the most negative value fits the unsigned form.
    const bool negative = value < 0;
    putNumber(negative ? 0 - qulonglong(value) : qulonglong(value), negative);
    return maybeSpace();
}

ZvDebug &ZvDebug::putUnsigned(qulonglong value)
{
    putNumber(value, false);
    return maybeSpace();
}

// ---- items ----

ZvDebug &ZvDebug::operator<<(bool t)
{
    const ZvString text = ZvString::fromLatin1(t ? "true" : "false");
    putPadded(text.constData(), text.size(), false);
    return maybeSpace();
}

ZvDebug &ZvDebug::operator<<(ZvChar t)
{
    putUcs4(t.unicode());
    return maybeSpace();
}

ZvDebug &ZvDebug::operator<<(double t)
{
    const ZvString text = ZvLocaleData::c()->doubleToString(t, stream->params.realNumberPrecision,
                                                            ZvLocaleData::DFSignificantDigits, -1,
                                                            ZvLocaleData::TwoDigitExponent);
    putPadded(text.constData(), text.size(), true);
    return maybeSpace();
}

ZvDebug &ZvDebug::operator<<(const char *t)
{
    const ZvString text = ZvString::fromUtf8(t);
    putPadded(text.constData(), text.size(), false);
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
    // Lower-case hexadecimal after "0x"; the caller's base and flags stay.
    FormatParams &params = stream->params;
    const int oldBase = params.integerBase;
    const int oldFlags = params.numberFlags;
    params.integerBase = 16;
    params.numberFlags |= ShowBase;
    putNumber(qulonglong(reinterpret_cast<quintptr>(t)), false);
    params.integerBase = oldBase;
    params.numberFlags = oldFlags;
    return maybeSpace();
}

// ---- quoting and escaping ----

void ZvDebug::putString(const ZvChar *begin, qsizetype length)
{
    if (stream->flags & Stream::NoQuotes) {
        putPadded(begin, length, false);
        return;
    }

    ZvDebugStateSaver saver(*this);
    stream->params = FormatParams();
    ZvString &out = stream->buffer;
    out.append(ZvChar('"'));
    const ZvChar *p = begin;
    const ZvChar *const end = begin + length;
    while (p != end) {
        // Printable runs go out in one piece.
        const ZvChar *run = p;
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
            const uint ucs4 = ((uint(u) - 0xd800) << 10) + (uint(p[1].unicode()) - 0xdc00) + 0x10000;
            if (isPrintable(ucs4)) {
                out.append(p, 2);
            } else {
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

void ZvDebug::putByteArray(const char *begin, qsizetype length)
{
    if (stream->flags & Stream::NoQuotes) {
        const ZvString text = ZvString::fromUtf8(begin, int(length));
        putPadded(text.constData(), text.size(), false);
        return;
    }

    ZvDebugStateSaver saver(*this);
    stream->params = FormatParams();
    ZvString &out = stream->buffer;
    out.append(ZvChar('"'));
    bool afterHexEscape = false;
    for (qsizetype i = 0; i < length; ++i) {
        const uchar b = uchar(begin[i]);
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
    FormatParams &params = stream->params;
    if (quoting)
        write("'");
    if (ucs4 < 0x20) {
        write("\\x");
        params.integerBase = 16;
        putNumber(ucs4, false);
        params = FormatParams();
    } else if (ucs4 < 0x80) {
        const ZvChar ch{ char(ucs4) };
        write(&ch, 1);
    } else {
        const bool wide = ucs4 > 0xffff;
        write(wide ? "\\U" : "\\u");
        params.fieldWidth = wide ? 8 : 4;
        params.padChar = ZvChar('0');
        params.integerBase = 16;
        putNumber(ucs4, false);
        params = FormatParams();
    }
    if (quoting)
        write("'");
}

// ---- state saver ----

ZvDebugStateSaver::ZvDebugStateSaver(ZvDebug &dbg)
    : stream(dbg.stream), spaceFlag(dbg.stream->space), flags(dbg.stream->flags), params(dbg.stream->params)
{
}

ZvDebugStateSaver::~ZvDebugStateSaver()
{
    const bool currentSpaces = stream->space;
    if (currentSpaces && !spaceFlag && stream->buffer.endsWith(ZvChar(' ')))
        stream->buffer.chop(1);
    stream->space = spaceFlag;
    stream->params = params;
    stream->flags = flags;
    if (!currentSpaces && spaceFlag)
        stream->buffer.append(ZvChar(' '));
}
