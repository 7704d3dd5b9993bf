// Text streams: formatting into padded fields, block-wise conversion to and
// from bytes, and line reading.
#include "serialization/zvtextstream.h"
#include "global/zvlogging.h"
#include "io/zvbuffer.h"
#include "io/zvfile.h"
#include "serialization/zvtextstream_p.h"
#include "text/zvlocale_p.h"

#include <climits>

namespace {
// Both the write buffer's flush threshold and the largest single device read.
constexpr int blockSize = 16384;
} // namespace

ZvTextStreamPrivate::ZvTextStreamPrivate(ZvTextStream *q) : locale(ZvLocale::C), publicObject(q) { }

ZvTextStreamPrivate::~ZvTextStreamPrivate()
{
    // Only a device that a constructor created is deleted. The public destructor flushes before it
    // gets here, while the device still exists.
    if (deleteDevice)
        delete device;
}

// Either target is enough. The logger is built by the caller, so the warning carries the context
// of the public function that was called.
bool ZvTextStreamPrivate::checkValid(const ZvMessageLogger &logger) const
{
    if (!string && !device) {
        logger.warning("ZvTextStream: No device");
        return false;
    }
    return true;
}

// Text for a string is appended at once. Text for a device is gathered as UTF-16 and converted
// only when more than a block has built up, so it may not reach the device before a flush.
void ZvTextStreamPrivate::write(const ZvChar *data, int len)
{
    if (string) {
        string->append(data, len);
    } else {
        writeBuffer.append(data, len);
        if (writeBuffer.size() > blockSize)
            flushWriteBuffer();
    }
}

void ZvTextStreamPrivate::write(ZvLatin1String data)
{
    if (string) {
        string->append(data);
    } else {
        writeBuffer.append(data);
        if (writeBuffer.size() > blockSize)
            flushWriteBuffer();
    }
}

void ZvTextStreamPrivate::write(ZvChar ch)
{
    write(&ch, 1);
}

// Growing the target with a fill character writes the padding without a temporary string; a len of
// 0 changes nothing.
void ZvTextStreamPrivate::writePadding(int len)
{
    if (string) {
        string->resize(string->size() + len, params.padChar);
    } else {
        writeBuffer.resize(writeBuffer.size() + len, params.padChar);
        if (writeBuffer.size() > blockSize)
            flushWriteBuffer();
    }
}

void ZvTextStreamPrivate::putChar(ZvChar ch)
{
    // Without a field width there is nothing to pad, so the character skips the field handling.
    if (params.fieldWidth > 0)
        putString(&ch, 1);
    else
        write(ch);
}

ZvTextStreamPrivate::PaddingResult ZvTextStreamPrivate::padding(int len) const
{
    // Callers deal with text that fills the field first, so pad is at least 1.
    ZV_ASSERT(params.fieldWidth > len);
    const int pad = params.fieldWidth - len;
    switch (params.fieldAlignment) {
    case ZvTextStream::AlignLeft:
        return { 0, pad };
    case ZvTextStream::AlignRight:
    case ZvTextStream::AlignAccounting:
        return { pad, 0 };
    case ZvTextStream::AlignCenter:
        // An odd character goes to the right: a pad of 5 is split into 2 and 3.
        return { pad / 2, pad - pad / 2 };
    }
    return { pad, 0 };
}

void ZvTextStreamPrivate::putString(const ZvChar *data, int len, bool number)
{
    // A field width is a minimum: longer text is written whole and never cut.
    if (len >= params.fieldWidth) {
        write(data, len);
        return;
    }
    // Worked out while len still counts the sign. "-42" in a field of 6 gets a pad of 3, and in
    // accounting alignment comes out as the sign, three pad characters and "42", again 6 in all.
    const PaddingResult pad = padding(len);
    if (params.fieldAlignment == ZvTextStream::AlignAccounting && number) {
        const ZvLocaleData *const dd = ZvLocalePrivate::get(locale)->m_data;
        const ZvChar sign = len > 0 ? data[0] : ZvChar();
        if (sign == dd->minusSign() || sign == dd->plusSign()) {
            write(&sign, 1);
            ++data;
            --len;
        }
    }
    writePadding(pad.left);
    write(data, len);
    writePadding(pad.right);
}

void ZvTextStreamPrivate::putString(ZvLatin1String data, bool number)
{
    if (data.size() >= params.fieldWidth) {
        write(data);
        return;
    }
    const PaddingResult pad = padding(data.size());
    if (params.fieldAlignment == ZvTextStream::AlignAccounting && number) {
        const ZvLocaleData *const dd = ZvLocalePrivate::get(locale)->m_data;
        // Through uchar, so that a byte from 0x80 up becomes the Latin-1 character and not a
        // sign-extended value. Otherwise this follows the ZvChar overload step by step.
        const ZvChar sign = data.size() > 0 ? ZvChar(uchar(data.latin1()[0])) : ZvChar();
        if (sign == dd->minusSign() || sign == dd->plusSign()) {
            write(sign);
            data = ZvLatin1String(data.latin1() + 1, data.size() - 1);
        }
    }
    writePadding(pad.left);
    write(data);
    writePadding(pad.right);
}

// number is the magnitude and negative its sign, so the whole unsigned range and the most negative
// signed value both fit.
void ZvTextStreamPrivate::putNumber(zvulonglong number, bool negative)
{
    const ZvLocaleData *const dd = ZvLocalePrivate::get(locale)->m_data;
    unsigned flags = 0;
    if (params.numberFlags & ZvTextStream::ShowBase)
        flags |= ZvLocaleData::ShowBasePrefix;
    // A base of 0 stands for the default, which is written as decimal.
    const int base = params.integerBase ? params.integerBase : 10;
    if (base == 10 && flags == 0 && dd->zeroDigit() == ZvChar('0')) {
        // The common case laid out in place: the same digits as the locale's
        // conversion gives with ASCII digits, without building a string.
        ZvChar digits[24];
        // Filled from the back, since the lowest digit comes first. The largest value has 20
        // digits, which with a sign makes 21 of the 24 places. The do loop gives a 0 for zero.
        ZvChar *const end = digits + 24;
        ZvChar *p = end;
        do {
            *--p = ZvChar(ushort('0' + number % 10));
            number /= 10;
        } while (number);
        if (negative)
            *--p = dd->minusSign();
        putString(p, int(end - p), true);
        return;
    }
    ZvString result;
    if (negative && base == 10) {
        // Modular conversion keeps the most negative value exact.
        result = dd->longLongToString(zvlonglong(0ULL - number), -1, base, -1, flags);
    } else if (negative) {
        // Other bases show the sign and the magnitude, not two's complement: -255 in base 16 is a
        // minus sign followed by the digits of 255.
        result = ZvString(dd->minusSign()) + dd->unsLongLongToString(number, -1, base, -1, flags);
    } else {
        result = dd->unsLongLongToString(number, -1, base, -1, flags);
    }
    putString(result.constData(), result.size(), true);
}

void ZvTextStreamPrivate::flushWriteBuffer()
{
    // Once status has left Ok, nothing more is sent to the device from here.
    if (string || !device || status != ZvTextStream::Ok || writeBuffer.isEmpty())
        return;
    ZvByteArray data;
    // The stream's own codec comes first, then the installed locale codec, and Latin-1 if there is
    // neither. The converter state lives in the stream, so a character split between two flushes
    // is still encoded as one.
    if (ZvTextCodec *encoder = codec ? codec : ZvTextCodec::installedLocaleCodec())
        data = encoder->convertFromUnicode(writeBuffer.constData(), writeBuffer.size(), &writeConverterState);
    else
        data = writeBuffer.toLatin1();
    // Emptied in place: the block, grown once to a flush's worth, takes the
    // next one too, instead of growing again from nothing.
    writeBuffer.resize(0);
    // An encoder may rightly give nothing yet (a high surrogate held for its
    // partner): only a device write that fails or falls short is a failure.
    if (data.isEmpty())
        return;
    // The device keeps its own buffer; flushing it is the device owner's call.
    const zvint64 bytesWritten = device->write(data);
    // An error value such as -1 differs from the size too, so it is caught along with a short
    // write.
    if (bytesWritten != data.size())
        status = ZvTextStream::WriteFailed;
}

namespace {

// The codec a Unicode byte-order mark at the start of the data names.
ZvTextCodec *codecForByteOrderMark(const char *data, zvint64 size)
{
    // Unsigned, because plain char may be signed and would then never equal 0xef or 0xff.
    const unsigned char *p = reinterpret_cast<const unsigned char *>(data);
    const char *name = nullptr;
    // The UTF-32LE mark begins with the two bytes of the UTF-16LE mark, so it has to be tested
    // before it. Each size check comes before the bytes it guards.
    if (size >= 3 && p[0] == 0xef && p[1] == 0xbb && p[2] == 0xbf)
        name = "UTF-8";
    else if (size >= 4 && p[0] == 0xff && p[1] == 0xfe && p[2] == 0 && p[3] == 0)
        name = "UTF-32LE";
    else if (size >= 4 && p[0] == 0 && p[1] == 0 && p[2] == 0xfe && p[3] == 0xff)
        name = "UTF-32BE";
    else if (size >= 2 && p[0] == 0xfe && p[1] == 0xff)
        name = "UTF-16BE";
    else if (size >= 2 && p[0] == 0xff && p[1] == 0xfe)
        name = "UTF-16LE";
    return name ? ZvTextCodec::codecForName(ZvByteArray(name)) : nullptr;
}

} // namespace

// Reads at most one block and appends its text to readBuffer. maxBytes of -1 means a full block;
// false means the device gave no bytes, at its end or on an error.
bool ZvTextStreamPrivate::fillReadBuffer(zvint64 maxBytes)
{
    ZV_ASSERT(!string);
    ZV_ASSERT(device);
    const bool textModeEnabled = device->isTextModeEnabled();
    // Text mode is put aside for the read so that carriage returns are taken out after decoding,
    // as characters. In raw UTF-16LE a 0x0d byte can also be half of another character, such as
    // U+010D.
    if (textModeEnabled)
        device->setTextModeEnabled(false);

    char buf[blockSize];
    const zvint64 bytesRead = device->read(buf, maxBytes == -1 ? blockSize : std::min<zvint64>(maxBytes, blockSize));

    if (textModeEnabled)
        device->setTextModeEnabled(true);
    if (bytesRead <= 0)
        return false;

    const int oldReadBufferSize = readBuffer.size();
    // Only the first block that yields bytes is searched for a mark. A codec found there replaces
    // the one set before, and later writes use it too.
    if (!readStarted) {
        readStarted = true;
        if (autoDetectUnicode) {
            if (ZvTextCodec *detected = codecForByteOrderMark(buf, bytesRead))
                codec = detected;
        }
    }
    // The state carries a character cut by the block's end over to the next call.
    if (codec)
        readBuffer.append(codec->convertToUnicode(buf, int(bytesRead), &readConverterState));
    else
        readBuffer.append(ZvString::fromLatin1(buf, int(bytesRead)));

    if (textModeEnabled) {
        ZvChar *const chars = readBuffer.data();
        // Closes the gaps in place, only in the newly added text; out never passes in. Every
        // carriage return goes, also one without a line feed: "a\r\nb" becomes "a\nb".
        int out = oldReadBufferSize;
        for (int in = oldReadBufferSize; in < readBuffer.size(); ++in) {
            if (chars[in] == ZvChar('\r')) {
                if (in < readBufferOffset)
                    --readBufferOffset;
                continue;
            }
            chars[out++] = chars[in];
        }
        readBuffer.truncate(out);
    }
    // True means that bytes came in, not that text was added: half a character, or carriage
    // returns alone in text mode, may leave the buffer as it was. Callers therefore loop and check
    // again.
    return true;
}

// Moves the read position past text already taken. For a device this may clear or shift
// readBuffer, so pointers into it are no longer valid afterwards.
void ZvTextStreamPrivate::consume(int size)
{
    if (string) {
        stringOffset += size;
        if (stringOffset > string->size())
            stringOffset = string->size();
    } else {
        readBufferOffset += size;
        // A drained buffer is emptied at once, and atEnd() relies on that: text in readBuffer is
        // unread text. Otherwise the used front is removed only when it exceeds a block, so that
        // reading short lines does not shift the rest each time.
        if (readBufferOffset >= readBuffer.size()) {
            readBufferOffset = 0;
            readBuffer.clear();
        } else if (readBufferOffset > blockSize) {
            readBuffer.remove(0, readBufferOffset);
            readBufferOffset = 0;
        }
    }
}

ZvString ZvTextStreamPrivate::read(int maxlen)
{
    ZvString ret;
    if (string) {
        lastTokenSize = std::min(maxlen, string->size() - stringOffset);
        ret = string->mid(stringOffset, lastTokenSize);
    } else {
        // Compares the unread length with maxlen, without an addition that could overflow for
        // INT_MAX. At the end of the device the loop stops and the result is shorter than asked
        // for.
        while (readBuffer.size() - readBufferOffset < maxlen && fillReadBuffer())
            ;
        lastTokenSize = std::min(maxlen, readBuffer.size() - readBufferOffset);
        ret = readBuffer.mid(readBufferOffset, lastTokenSize);
    }
    consume(lastTokenSize);
    lastTokenSize = 0;
    return ret;
}

// Finds the next line; *length excludes the line feed and the carriage
// returns that belong to it, lastTokenSize covers everything scanned.
bool ZvTextStreamPrivate::scanLine(zvint64 maxlen, const ZvChar **ptr, int *length)
{
    // Counted from start and not from the buffer's front, so it stays right when a refill moves
    // the buffer, and no character is looked at twice.
    int scanned = 0;
    bool foundLineFeed = false;
    bool atInputEnd = false;
    const ZvString *source = string ? string : &readBuffer;
    int start = string ? stringOffset : readBufferOffset;

    for (;;) {
        const int available = source->size() - start;
        const ZvChar *chars = source->constData() + start;
        // A maxlen of 0 or less sets no limit. The line feed counts towards it: with a maxlen of
        // 3, "abcdef" is given out as "abc" and then "def".
        while (scanned < available && !foundLineFeed && !(maxlen > 0 && scanned >= maxlen)) {
            if (chars[scanned] == ZvChar('\n'))
                foundLineFeed = true;
            ++scanned;
        }
        if (foundLineFeed || (maxlen > 0 && scanned >= maxlen))
            break;
        if (string || !fillReadBuffer()) {
            atInputEnd = true;
            break;
        }
        // The buffer may have moved, and text mode may have lowered the offset.
        start = readBufferOffset;
    }

    // Nothing scanned means the input is at its end. An empty line is different: its line feed was
    // scanned, so it returns true with length 0.
    if (scanned == 0)
        return false;

    const ZvChar *chars = source->constData() + start;
    int lineLength = scanned;
    // "ab\r\n" has 4 scanned characters and a length of 2.
    if (foundLineFeed) {
        --lineLength;
        if (lineLength > 0 && chars[lineLength - 1] == ZvChar('\r'))
            --lineLength;
    } else if (atInputEnd && chars[lineLength - 1] == ZvChar('\r')) {
        --lineLength;
    }
    *ptr = chars;
    *length = lineLength;
    // Includes the line ending, so that passing it to consume() starts the next read after it. The
    // pointer handed out leads into the source itself and must be used before that.
    lastTokenSize = scanned;
    return true;
}

// Has neither string nor device, so operations that check the stream warn and do nothing.
ZvTextStream::ZvTextStream() : d_ptr(new ZvTextStreamPrivate(this)) { }

ZvTextStream::ZvTextStream(ZvIODevice *device) : d_ptr(new ZvTextStreamPrivate(this))
{
    // deleteDevice is not set: the device remains the caller's and must outlive the stream, whose
    // destructor may still write to it.
    d_ptr->device = device;
}

ZvTextStream::ZvTextStream(ZvString *string, ZvIODevice::OpenMode openMode) : d_ptr(new ZvTextStreamPrivate(this))
{
    // A string needs no opening, so the mode has no effect. Writes append to the string and reads
    // go on from stringOffset. The stream keeps the pointer, so the string must outlive it.
    ZV_UNUSED(openMode);
    d_ptr->string = string;
}

ZvTextStream::ZvTextStream(ZvByteArray *array, ZvIODevice::OpenMode openMode)
    : d_ptr(new ZvTextStreamPrivate(this))
{
    // The buffer works on the caller's array, which must therefore outlive the stream. The buffer
    // itself is made here, so the stream deletes it.
    ZvBuffer *const buffer = new ZvBuffer(array);
    buffer->open(openMode);
    d_ptr->device = buffer;
    d_ptr->deleteDevice = true;
}

ZvTextStream::ZvTextStream(const ZvByteArray &array, ZvIODevice::OpenMode openMode)
    : d_ptr(new ZvTextStreamPrivate(this))
{
    ZvBuffer *const buffer = new ZvBuffer;
    buffer->setData(array);
    buffer->open(openMode);
    d_ptr->device = buffer;
    d_ptr->deleteDevice = true;
}

ZvTextStream::ZvTextStream(FILE *fileHandle, ZvIODevice::OpenMode openMode) : d_ptr(new ZvTextStreamPrivate(this))
{
    // The file object wraps the caller's handle and is deleted with the stream.
    ZvFile *const file = new ZvFile;
    file->open(fileHandle, openMode);
    d_ptr->device = file;
    d_ptr->deleteDevice = true;
}

ZvTextStream::~ZvTextStream()
{
    // Has to come before the delete, which may destroy the device. The status of this last write
    // can no longer be asked for; a caller that needs it calls flush() and then status() first.
    if (!d_ptr->writeBuffer.isEmpty())
        d_ptr->flushWriteBuffer();
    delete d_ptr;
}

ZvIODevice *ZvTextStream::device() const { return d_ptr->device; }
ZvTextStream::Status ZvTextStream::status() const { return d_ptr->status; }
void ZvTextStream::setFieldAlignment(FieldAlignment alignment) { d_ptr->params.fieldAlignment = alignment; }
ZvTextStream::FieldAlignment ZvTextStream::fieldAlignment() const { return d_ptr->params.fieldAlignment; }
void ZvTextStream::setPadChar(ZvChar ch) { d_ptr->params.padChar = ch; }
ZvChar ZvTextStream::padChar() const { return d_ptr->params.padChar; }
void ZvTextStream::setFieldWidth(int width) { d_ptr->params.fieldWidth = width; }
int ZvTextStream::fieldWidth() const { return d_ptr->params.fieldWidth; }
void ZvTextStream::setIntegerBase(int base) { d_ptr->params.integerBase = base; }
int ZvTextStream::integerBase() const { return d_ptr->params.integerBase; }
void ZvTextStream::setCodec(ZvTextCodec *codec)
{
    // What was written so far goes out through the codec it was written for;
    // the write state carries on, so no byte-order mark appears mid-stream.
    d_ptr->flushWriteBuffer();
    // Null selects the installed locale codec for writing. Text already in readBuffer keeps its
    // old decoding; only blocks read from now on use the new codec.
    d_ptr->codec = codec;
}

void ZvTextStream::setCodec(const char *codecName)
{
    // An unknown name leaves the current codec in place.
    if (ZvTextCodec *found = ZvTextCodec::codecForName(ZvByteArray(codecName)))
        setCodec(found);
}

// Counts only until the first block has been read, since the mark is looked for there.
void ZvTextStream::setAutoDetectUnicode(bool enabled)
{
    d_ptr->autoDetectUnicode = enabled;
}

bool ZvTextStream::autoDetectUnicode() const
{
    return d_ptr->autoDetectUnicode;
}

ZvTextCodec *ZvTextStream::codec() const
{
    return d_ptr->codec ? d_ptr->codec : ZvTextCodec::installedLocaleCodec();
}

// Restores the formatting alone: the codec, the locale, the status and both buffers stay as they
// are.
void ZvTextStream::reset() { d_ptr->params = ZvTextStreamPrivate::Params(); }

void ZvTextStream::flush()
{
    d_ptr->flushWriteBuffer();
}

bool ZvTextStream::atEnd() const
{
    ZvTextStreamPrivate *const d = d_ptr;
    if (!d->checkValid(ZvMessageLogger(ZV_MESSAGELOGCONTEXT)))
        return true;
    if (d->string)
        return d->stringOffset == d->string->size();
    // The device may be at its end while decoded text still waits in readBuffer, so both are
    // asked.
    return d->readBuffer.isEmpty() && d->device->atEnd();
}

ZvString ZvTextStream::readAll()
{
    if (!d_ptr->checkValid(ZvMessageLogger(ZV_MESSAGELOGCONTEXT)))
        return ZvString();
    return d_ptr->read(INT_MAX);
}

// The result alone does not reliably tell an empty line from the end of the input; the return
// value of readLineInto does.
ZvString ZvTextStream::readLine(zvint64 maxlen)
{
    ZvString line;
    readLineInto(&line, maxlen);
    return line;
}

// line may be null, which skips a line. On failure a string that is already null is left
// untouched.
bool ZvTextStream::readLineInto(ZvString *line, zvint64 maxlen)
{
    ZvTextStreamPrivate *const d = d_ptr;
    if (!d->checkValid(ZvMessageLogger(ZV_MESSAGELOGCONTEXT))) {
        if (line && !line->isNull())
            line->clear();
        return false;
    }
    const ZvChar *readPtr;
    int length;
    if (!d->scanLine(maxlen, &readPtr, &length)) {
        if (line && !line->isNull())
            *line = ZvString();
        return false;
    }
    // Copied before consume(), which may clear or shift the buffer that readPtr leads into.
    if (line)
        *line = ZvString(readPtr, length);
    d->consume(d->lastTokenSize);
    d->lastTokenSize = 0;
    return true;
}

// The do/while makes the check a single statement. It expands inside each operator, so the log
// context is that operator's, and it returns x from there.
#define CHECK_VALID_STREAM(x)                                                                                  \
    do {                                                                                                       \
        if (!d_ptr->checkValid(ZvMessageLogger(ZV_MESSAGELOGCONTEXT)))                                                                              \
            return x;                                                                                          \
    } while (false)

ZvTextStream &ZvTextStream::operator<<(ZvChar c)
{
    CHECK_VALID_STREAM(*this);
    d_ptr->putChar(c);
    return *this;
}

ZvTextStream &ZvTextStream::operator<<(char c)
{
    CHECK_VALID_STREAM(*this);
    d_ptr->putChar(ZvChar(uchar(c)));
    return *this;
}

// The signed types widen as signed values, so a short of -1 in base 16 shows a minus sign and 1,
// not ffff.
ZvTextStream &ZvTextStream::operator<<(signed short i) { return *this << zvlonglong(i); }
ZvTextStream &ZvTextStream::operator<<(unsigned short i) { return *this << zvulonglong(i); }
ZvTextStream &ZvTextStream::operator<<(signed int i) { return *this << zvlonglong(i); }
ZvTextStream &ZvTextStream::operator<<(unsigned int i) { return *this << zvulonglong(i); }
ZvTextStream &ZvTextStream::operator<<(signed long i) { return *this << zvlonglong(i); }
ZvTextStream &ZvTextStream::operator<<(unsigned long i) { return *this << zvulonglong(i); }

ZvTextStream &ZvTextStream::operator<<(zvlonglong i)
{
    CHECK_VALID_STREAM(*this);
    const bool negative = i < 0;
    // Subtracting as unsigned is defined for the most negative value too and gives 2^63, where -i
    // would overflow.
    d_ptr->putNumber(negative ? 0ULL - zvulonglong(i) : zvulonglong(i), negative);
    return *this;
}

ZvTextStream &ZvTextStream::operator<<(zvulonglong i)
{
    CHECK_VALID_STREAM(*this);
    d_ptr->putNumber(i, false);
    return *this;
}

ZvTextStream &ZvTextStream::operator<<(float f)
{
    return *this << double(f);
}

ZvTextStream &ZvTextStream::operator<<(double f)
{
    CHECK_VALID_STREAM(*this);
    const ZvLocaleData *const dd = ZvLocalePrivate::get(d_ptr->locale)->m_data;
    // The precision counts significant digits, not decimals. Passing true to putString lets
    // accounting alignment split off the sign.
    const ZvString num = dd->doubleToString(f, d_ptr->params.realNumberPrecision, ZvLocaleData::DFSignificantDigits,
                                            -1, ZvLocaleData::TwoDigitExponent);
    d_ptr->putString(num.constData(), num.size(), true);
    return *this;
}

ZvTextStream &ZvTextStream::operator<<(const ZvString &string)
{
    CHECK_VALID_STREAM(*this);
    d_ptr->putString(string.constData(), string.size());
    return *this;
}

ZvTextStream &ZvTextStream::operator<<(ZvStringView string)
{
    CHECK_VALID_STREAM(*this);
    d_ptr->putString(string.data(), int(string.size()));
    return *this;
}

ZvTextStream &ZvTextStream::operator<<(ZvLatin1String string)
{
    CHECK_VALID_STREAM(*this);
    d_ptr->putString(string);
    return *this;
}

ZvTextStream &ZvTextStream::operator<<(const ZvStringRef &string)
{
    CHECK_VALID_STREAM(*this);
    d_ptr->putString(string.data(), string.size());
    return *this;
}

// Bytes are taken as Latin-1, one character each, so the two UTF-8 bytes c3 a9 appear as two
// characters. The explicit size keeps zero bytes inside the array.
ZvTextStream &ZvTextStream::operator<<(const ZvByteArray &array)
{
    CHECK_VALID_STREAM(*this);
    d_ptr->putString(ZvLatin1String(array.constData(), array.size()));
    return *this;
}

ZvTextStream &ZvTextStream::operator<<(const char *string)
{
    CHECK_VALID_STREAM(*this);
    // A null pointer writes nothing at all, not even the padding of a field.
    if (string)
        d_ptr->putString(ZvLatin1String(string));
    return *this;
}

ZvTextStream &ZvTextStream::operator<<(const void *ptr)
{
    CHECK_VALID_STREAM(*this);
    // putNumber takes its base and flags from params, so both are changed for this one call and
    // put back after it; numbers written later keep the caller's format.
    const int oldBase = d_ptr->params.integerBase;
    const uint oldFlags = d_ptr->params.numberFlags;
    d_ptr->params.integerBase = 16;
    d_ptr->params.numberFlags |= ShowBase;
    d_ptr->putNumber(reinterpret_cast<zvuintptr>(ptr), false);
    d_ptr->params.integerBase = oldBase;
    d_ptr->params.numberFlags = oldFlags;
    return *this;
}

namespace Vela {

// The base stays at 16 for later numbers until it is set again or the stream is reset.
ZvTextStream &hex(ZvTextStream &stream)
{
    stream.setIntegerBase(16);
    return stream;
}

ZvTextStream &reset(ZvTextStream &stream)
{
    stream.reset();
    return stream;
}

ZvTextStream &endl(ZvTextStream &stream)
{
    // The line feed goes through operator<< and is padded like other text when a field width is
    // set. The flush hands the text to the device, which may still hold it in its own buffer.
    return stream << ZvChar('\n'), stream.flush(), stream;
}

} // namespace Vela
