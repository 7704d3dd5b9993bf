// ZvXmlStreamReader's public members, the reading and decoding of its input
// and the reset to the state of a new reader.
#include "serialization/zvxmlstreamreader.h"

#include "codecs/zvtextcodec.h"
#include "codecs/zvtextdecoder.h"
#include "io/zviodevice.h"
#include "serialization/zvxmlstreamreader_p.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// Drives the XML pull parser from its public side: bytes from a device, or one decoded string,
// become UTF-16 units that the parser reads, and its current token is handed out through
// accessors. Both sources pass through fillReadBuffer, which detects the encoding from the first
// read, decodes each chunk and has stray surrogates marked. readNext advances the parse and turns
// running dry into an error that a later call can resume from. Token texts are kept as ranges into
// shared buffers, which the accessors turn into references on demand. resetParser restores the
// state of a new reader, so options and pending text must be set after it.
constexpr int ReadChunk = 8192;

// The namespace name that the namespace recommendation fixes for the prefix xml.
const char XmlNamespace[] = "http://www.w3.org/XML/1998/namespace";

// The codec that the first four bytes suggest (MIB numbers).
int detectCodecMib(const uchar *b)
{
    // The caller must supply four readable bytes. Where two bytes fit both a 16-bit and a 32-bit
    // form, the next two decide: ff fe 3c 00 gives 1015, ff fe 00 00 gives 1017.
    if (b[0] == 0xff && b[1] == 0xfe)
        return (b[2] || b[3]) ? 1015 : 1017;
    if (b[0] == 0x3c && b[1] == 0x00)
        return (b[2] || b[3]) ? 1014 : 1019;
    if (b[0] == 0xfe && b[1] == 0xff)
        return 1015;
    if (b[0] == 0x00 && b[1] == 0x3c)
        return 1013;
    if (b[0] == 0x00 && b[1] == 0x00 && b[2] == 0xfe && b[3] == 0xff)
        return 1017;
    if (b[0] == 0x00 && b[1] == 0x00 && b[2] == 0x00 && b[3] == 0x3c)
        return 1018;
    // Anything else, including a plain ASCII start, counts as UTF-8. switchCodec can still replace
    // this default, but not the forms recognised above.
    return 106;
}

} // namespace

ZvXmlStreamAttribute::~ZvXmlStreamAttribute() = default;

ZvStringRef ZvXmlStreamAttributes::value(const ZvString &qualifiedName) const
{
    for (const ZvXmlStreamAttribute &a : *this) {
        if (a.qualifiedName() == qualifiedName)
            return a.value();
    }
    return ZvStringRef();
}

ZvStringRef ZvXmlStreamAttributes::value(ZvLatin1String qualifiedName) const
{
    // Looked up by the readers for every tag: the lengths first, then the
    // units against the bytes in place.
    const int size = qualifiedName.size();
    // Unsigned bytes matter here: a Latin-1 byte such as 0xe9 has to compare as 233 with the
    // UTF-16 unit, not as a negative number.
    const uchar *latin1 = reinterpret_cast<const uchar *>(qualifiedName.latin1());
    for (const ZvXmlStreamAttribute &a : *this) {
        const ZvStringRef name = a.qualifiedName();
        if (name.size() != size)
            continue;
        const ZvChar *units = name.unicode();
        int i = 0;
        while (i < size && units[i].unicode() == latin1[i])
            ++i;
        if (i == size)
            return a.value();
    }
    return ZvStringRef();
}

// ---- the private record ----

ZvXmlStreamReaderPrivate::ZvXmlStreamReaderPrivate(ZvXmlStreamReader *reader) : q(reader)
{
    // Sized once, since resetParser leaves this buffer alone. fillReadBuffer relies on ReadChunk
    // bytes being there.
    rawBuffer.resize(ReadChunk);
    resetParser();
}

// The device is not released here: the public destructor deals with it, and it does so only when
// deviceOwned is set.
ZvXmlStreamReaderPrivate::~ZvXmlStreamReaderPrivate()
{
    delete decoder;
}

// Leaves device, deviceOwned and rawBuffer untouched, but clears pendingText and turns
// namespaceProcessing back on. Whoever sets either of those has to do it after this call.
void ZvXmlStreamReaderPrivate::resetParser()
{
    type = ZvXmlStreamReader::TokenNone;
    error = ZvXmlStreamReader::ErrorNone;
    errorString.clear();
    lookahead = -1;
    lookaheadCharacter = 0;
    resumeRule = 0;
    resuming = false;
    emptyElementPending = false;
    whitespace = true;
    cdata = false;
    standalone = false;
    documentStartHandled = false;
    normaliseAttributeValues = false;
    rootSeen = false;
    rootClosed = false;
    entityValueMode = false;
    namespaceProcessing = true;
    reportDecodingErrors = false;
    insideInternalSubset = false;
    resetDtd();
    spaceBeforeNdata = false;
    closingBrackets = 0;

    // The stacks must not start empty, because growStacks enlarges them by doubling their size.
    stateStack.assign(128, 0);
    symbolStack.assign(128, ZvXmlSymbol());
    stackTop = 0;
    pushback.clear();
    pushback.reserve(32);
    lineStartStack.clear();
    lineStartLog = nullptr;
    pendingLineStart = -1;
    textBuffer.clear();
    textBuffer.reserve(257);
    attributes.clear();
    attributes.reserve(16);
    attributeList.clear();
    attributeList.reserve(16);
    tagStack.clear();
    tagStack.reserve(16);

    nameTable.reset();
    // The storage starts with the one predefined binding: xml.
    storage = ZvString::fromLatin1("xml") + ZvString::fromLatin1(XmlNamespace);
    storageInitialLength = storage.size();
    storageUsed = storageInitialLength;
    bindings.clear();
    bindingsByPrefix.clear();
    defaultBinding = -1;
    // The ranges index the storage built above: the prefix takes units 0 to 2 and the namespace
    // name the 36 units from 3 on, 39 in all. storageInitialLength marks the end of this fixed
    // part.
    pushBinding({ 0, 3 }, { 3, storageInitialLength - 3 });
    name = namespaceUri = qualifiedName = prefix = ZvXmlRange();
    text = piTarget = piData = version = encoding = ZvXmlRange();
    textInReadBuffer = false;
    textWithoutCarriageReturn = false;

    readPosition = 0;
    readBufferOffset = 0;
    rawCount = 0;
    rawBomBytes = 0;
    heldSurrogate = 0;
    lineNumber = 0;
    lineStart = 0;
    codec = ZvTextCodec::codecForMib(106);
    delete decoder;
    // A null decoder tells fillReadBuffer that the encoding of the new input has not been detected
    // yet.
    decoder = nullptr;
    inputExhausted = false;
    readBuffer.clear();
    pendingText.clear();
}

// Makes the error the current token. An empty message gets a default text only for a premature end
// or a custom error; with the other codes it stays empty.
void ZvXmlStreamReaderPrivate::raiseError(ZvXmlStreamReader::ErrorCode code, const ZvString &message)
{
    type = ZvXmlStreamReader::TokenInvalid;
    error = code;
    errorString = message;
    if (errorString.isEmpty()) {
        if (code == ZvXmlStreamReader::ErrorPrematureEnd)
            errorString = ZvString::fromLatin1("Premature end of document.");
        else if (code == ZvXmlStreamReader::ErrorCustom)
            errorString = ZvString::fromLatin1("Invalid document.");
    }
}

// Replaces the used-up read buffer with the next decoded chunk and returns its first unit, already
// counted as read, or -1 when there is none. A -1 comes with inputExhausted set, except after a
// decoding error.
int ZvXmlStreamReaderPrivate::fillReadBuffer()
{
    // Done before the buffer is emptied, so that characterOffset runs on: after 8000 units read
    // from the first chunk, 0 + 8000 becomes 8000 + 0.
    readBufferOffset += readBuffer.size();
    readBuffer.truncate(0);
    readPosition = 0;

    if (!device) {
        // Decoded input handed in as a string arrives once, whole.
        if (pendingText.isEmpty()) {
            inputExhausted = true;
            return -1;
        }
        readBuffer = pendingText;
        pendingText.clear();
        markLoneSurrogates(true);
    } else {
        // Until a decoder exists, bytes from earlier short reads stay in place and the next read
        // appends to them: 3 bytes now and 5 later give 8 to detect from. Afterwards each read
        // starts at the front, and only the first one can hold a byte-order mark.
        if (decoder) {
            rawCount = 0;
            rawBomBytes = 0;
        }
        zvint64 n = device->read(rawBuffer.data() + rawCount, ReadChunk - rawCount);
        // A failed read is treated like one that brought nothing.
        if (n < 0)
            n = 0;
        rawCount += int(n);
        if (rawCount == 0) {
            // A high surrogate held back at the very end has no partner.
            if (heldSurrogate && device->atEnd()) {
                // The read buffer is empty here, so this puts back the held unit alone and marks
                // it U+FFFF. Returning it lets the scanner reject the text instead of losing the
                // unit silently. The next call then reports the end.
                markLoneSurrogates(true);
                readPosition = 1;
                return readBuffer.at(0).unicode();
            }
            inputExhausted = true;
            return -1;
        }
        if (!decoder) {
            // Detection looks at four bytes. With fewer, the input counts as run out for now and
            // rawCount keeps what has arrived for the next attempt.
            if (rawCount < 4) {
                inputExhausted = true;
                return -1;
            }
            codec = ZvTextCodec::codecForMib(detectCodecMib(reinterpret_cast<const uchar *>(rawBuffer.data())));
            if (!codec)
                codec = ZvTextCodec::codecForMib(106);
            decoder = new ZvTextDecoder(codec);
            const uchar *b = reinterpret_cast<const uchar *>(rawBuffer.data());
            // The mark is only measured here, and the decoder below still receives it. switchCodec
            // needs the count to leave these bytes out when it decodes the buffer again.
            rawBomBytes = (codec->mibEnum() == 106 && b[0] == 0xef && b[1] == 0xbb && b[2] == 0xbf) ? 3 : 0;
        }
        decoder->toUnicode(&readBuffer, rawBuffer.data(), rawCount);
        markLoneSurrogates(device->atEnd());
        // This error is not a premature end, so readNext will not resume after it. inputExhausted
        // stays unset, which keeps the failure apart from input that merely ran out.
        if (reportDecodingErrors && decoder->hasFailure()) {
            raiseWellFormedError(ZvString::fromLatin1("Encountered incorrectly encoded content."));
            readBuffer.clear();
            return -1;
        }
    }
    // A read can bring bytes and still leave no unit, for instance when its only unit was a high
    // surrogate now held back. at(0) below needs at least one.
    if (readBuffer.isEmpty()) {
        inputExhausted = true;
        return -1;
    }
    readPosition = 1;
    return readBuffer.at(0).unicode();
}

void ZvXmlStreamReaderPrivate::markLoneSurrogates(bool last)
{
    // Joins the two halves of a pair split between reads: d83d held from the last chunk and de00
    // at the start of this one become neighbours and pass as a pair. Cleared at once, because the
    // loop below may hold back a new one.
    if (heldSurrogate) {
        readBuffer = ZvString(ZvChar(heldSurrogate)) + readBuffer;
        heldSurrogate = 0;
    }
    const int size = readBuffer.size();
    const ZvChar *units = readBuffer.constData();
    int i = 0;
#ifdef __SSE2__
    // Eight units at a time up to the first surrogate: most input has none.
    const __m128i surrogateMask = _mm_set1_epi16(short(0xf800));
    // Surrogates d800 to dfff share their top five bits, so masking with f800 leaves exactly d800:
    // de3c becomes d800, while e000 stays e000.
    const __m128i surrogateBits = _mm_set1_epi16(short(0xd800));
    // On a hit, i stays at the start of the block, and the loop after this one finds the exact
    // unit. That loop also covers the last units when fewer than eight remain, and the whole text
    // without SSE2.
    for (; i + 8 <= size; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(units + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(v, surrogateMask), surrogateBits)))
            break;
    }
#endif
    while (i < size && !units[i].isSurrogate())
        ++i;
    if (i == size)
        return;
    // Mutable access is asked for only once a surrogate has been found; text without any is just
    // read.
    ZvChar *data = readBuffer.data();
    for (; i < size; ++i) {
        const ushort c = data[i].unicode();
        if (c < 0xd800 || c > 0xdfff)
            continue;
        if (c <= 0xdbff && i + 1 < size && data[i + 1].isLowSurrogate()) {
            // A complete pair stays as it is; this step together with the loop's own passes over
            // both halves.
            ++i;
        } else if (c <= 0xdbff && i + 1 == size && !last) {
            heldSurrogate = c;
            // i is the last index here, so the loop ends and neither data nor the old size is used
            // after the buffer shrinks.
            readBuffer.chop(1);
        } else {
            // Reached by a low surrogate with no high one before it, and by a high one with no low
            // one after it: d83d 0041 becomes ffff 0041. Replacing in place keeps the length and
            // with it the character offsets.
            data[i] = ZvChar(ushort(0xffff));
        }
    }
}

// The declared encoding replaces the detected one while nothing was reported
// yet: the bytes of the current read are decoded again and reading goes on at
// the same character position. Only a document read as UTF-8 (the default for
// any ASCII-compatible start) is decoded again, and only with an
// ASCII-compatible codec: the UTF-16 and UTF-32 forms are recognised from
// their first bytes, and decoding bytes with a form they are not in would
// corrupt the text.
bool ZvXmlStreamReaderPrivate::switchCodec(const ZvTextCodec *newCodec)
{
    // Every path returns true: a declaration that cannot be applied is ignored, not reported. Text
    // handed in as a string has no device and is already decoded, so its declared encoding has no
    // effect.
    if (!device || !decoder || reportDecodingErrors || newCodec->mibEnum() == codec->mibEnum())
        return true;
    const int mib = newCodec->mibEnum();
    if (codec->mibEnum() != 106 || (mib >= 1013 && mib <= 1019))
        return true;
    codec = newCodec;
    delete decoder;
    decoder = new ZvTextDecoder(codec);
    // The byte-order mark was taken as such, not as characters: the read
    // position counts the characters after it.
    ZvString redecoded;
    // Only the bytes of the current read are still at hand, so the switch has to happen before the
    // next one. The position carries over because the ASCII characters read so far decode to one
    // unit each under both codecs: after 40 of them, reading goes on at 40.
    decoder->toUnicode(&redecoded, rawBuffer.data() + rawBomBytes, rawCount - rawBomBytes);
    readBuffer = redecoded;
    // Keeps the position within the buffer, as readCharacter, peekItem and the offset arithmetic
    // expect.
    if (readPosition > readBuffer.size())
        readPosition = readBuffer.size();
    return true;
}

// ---- public members ----

ZvXmlStreamReader::ZvXmlStreamReader() : d(new ZvXmlStreamReaderPrivate(this)) {}

ZvXmlStreamReader::ZvXmlStreamReader(ZvIODevice *device) : ZvXmlStreamReader()
{
    setDevice(device);
}

ZvXmlStreamReader::ZvXmlStreamReader(const ZvString &data) : ZvXmlStreamReader()
{
    // Set after the delegated constructor has run, because its resetParser clears pendingText.
    d->pendingText = data;
}

ZvXmlStreamReader::~ZvXmlStreamReader()
{
    // Has to come before the record is deleted, since both the pointer and the ownership flag live
    // in it.
    if (d->deviceOwned)
        delete d->device;
    delete d;
}

// Starts a new document: tokens, errors, declarations and pending text of the old one are dropped.
// An owned previous device is deleted, and the new one is not owned.
void ZvXmlStreamReader::setDevice(ZvIODevice *device)
{
    if (d->deviceOwned)
        delete d->device;
    d->deviceOwned = false;
    d->device = device;
    d->resetParser();
}

ZvIODevice *ZvXmlStreamReader::device() const noexcept
{
    return d->device;
}

void ZvXmlStreamReader::setNamespaceProcessing(bool on)
{
    // Lasts until the next setDevice, whose reset switches processing on again.
    d->namespaceProcessing = on;
}

bool ZvXmlStreamReader::namespaceProcessing() const noexcept
{
    return d->namespaceProcessing;
}

ZvXmlStreamReader::TokenType ZvXmlStreamReader::readNext()
{
    // A premature end is the one error that can be left again. All others are final, and each
    // further call returns TokenInvalid until the reader is reset.
    if (d->type == TokenInvalid) {
        if (d->error != ErrorPrematureEnd)
            return TokenInvalid;
        // More input may have arrived: the interrupted parse goes on.
        d->inputExhausted = false;
        d->type = TokenNone;
        d->error = ErrorNone;
        d->errorString.clear();
        // Drops the lookahead so that the parse fetches a fresh one from the new input. The
        // stacks, the pushback and the resume marks are kept, which is what lets the parse go on
        // where it stopped.
        d->lookahead = -1;
    }
    if (!d->documentStartHandled) {
        if (!d->checkDocumentStart())
            return d->type;
    }
    d->parse();
    // Running out of input is the regular way to finish once the document end is reached, and an
    // error already raised keeps its own code. In any other state the document is incomplete.
    if (d->inputExhausted) {
        if (d->type == TokenDocumentEnd || d->type == TokenInvalid)
            return d->type;
        d->raiseError(ErrorPrematureEnd, ZvString::fromLatin1("Premature end of document."));
        return TokenInvalid;
    }
    // Here the document end was reached without the input running out, so something still follows
    // it.
    if (d->type == TokenDocumentEnd) {
        d->raiseWellFormedError(ZvString::fromLatin1("Extra content at end of document."));
        return TokenInvalid;
    }
    return d->type;
}

ZvXmlStreamReader::TokenType ZvXmlStreamReader::tokenType() const noexcept
{
    return d->type;
}

// Made for loops that call readNext until this is true. With input left, only an error ends the
// loop. Once it has run out, a document end or a premature end leaves the answer to the source: a
// device that is not at its end gives false, so reading can resume. Any other state is final.
bool ZvXmlStreamReader::atEnd() const
{
    if (!d->inputExhausted)
        return d->type == TokenInvalid;
    const bool mayGoOn = d->type == TokenDocumentEnd
        || (d->type == TokenInvalid && d->error == ErrorPrematureEnd);
    if (!mayGoOn)
        return true;
    if (d->device)
        return d->device->atEnd();
    return d->pendingText.isEmpty();
}

ZvXmlStreamReader::ErrorCode ZvXmlStreamReader::error() const noexcept
{
    // Answers from the current token, so a code left in the record shows only while that token is
    // TokenInvalid.
    return d->type == TokenInvalid ? d->error : ErrorNone;
}

ZvString ZvXmlStreamReader::errorString() const
{
    return d->type == TokenInvalid ? d->errorString : ZvString();
}

void ZvXmlStreamReader::raiseError(const ZvString &message)
{
    d->raiseError(ErrorCustom, message);
}

ZvStringRef ZvXmlStreamReader::name() const noexcept
{
    return d->stored(d->name);
}

ZvStringRef ZvXmlStreamReader::namespaceUri() const noexcept
{
    return d->stored(d->namespaceUri);
}

ZvStringRef ZvXmlStreamReader::qualifiedName() const noexcept
{
    return d->stored(d->qualifiedName);
}

ZvStringRef ZvXmlStreamReader::text() const noexcept
{
    // The text can lie in the read buffer itself, which the next refill empties. Callers should
    // take what they need before calling readNext again.
    if (d->textInReadBuffer)
        return ZvStringRef(&d->readBuffer, d->text.position, d->text.length);
    return d->textRef(d->text.position, d->text.length);
}

const ZvXmlStreamAttributes ZvXmlStreamReader::attributes() const
{
    return d->type == TokenElementStart ? d->attributes : ZvXmlStreamAttributes();
}

bool ZvXmlStreamReader::textMayHoldCarriageReturn() const noexcept
{
    // True means only that a carriage return is possible; false is given just for a characters
    // token read without one.
    return !(d->type == TokenCharacters && d->textWithoutCarriageReturn);
}

bool ZvXmlStreamReader::isWhitespace() const noexcept
{
    // White space from a CDATA section does not count, even when the text holds nothing else.
    return d->type == TokenCharacters && d->whitespace && !d->cdata;
}

ZvStringRef ZvXmlStreamReader::processingInstructionTarget() const noexcept
{
    return d->textRef(d->piTarget.position, d->piTarget.length);
}

ZvStringRef ZvXmlStreamReader::processingInstructionData() const noexcept
{
    return d->textRef(d->piData.position, d->piData.length);
}

ZvStringRef ZvXmlStreamReader::documentVersion() const noexcept
{
    return d->textRef(d->version.position, d->version.length);
}

ZvStringRef ZvXmlStreamReader::documentEncoding() const noexcept
{
    return d->textRef(d->encoding.position, d->encoding.length);
}

zvint64 ZvXmlStreamReader::lineNumber() const noexcept
{
    // The counter starts at zero, the reported lines at one.
    return d->lineNumber + 1;
}

zvint64 ZvXmlStreamReader::columnNumber() const noexcept
{
    // Counts the characters read since the line began, so it is 0 right after a line feed: with a
    // line starting at offset 120 and reading at 125, the column is 5.
    return d->characterOffset() - d->lineStart;
}

// Returns a null string, with no error raised, unless the current token is a start tag. The
// behaviour argument is not looked at: a child element is an error in any case.
ZvString ZvXmlStreamReader::readElementText(ReadElementTextBehaviour)
{
    if (d->type != TokenElementStart)
        return ZvString();
    ZvString result;
    for (;;) {
        switch (readNext()) {
        case TokenCharacters:
        case TokenEntityReference:
            result.append(text());
            break;
        case TokenComment:
        case TokenProcessingInstruction:
            break;
        case TokenElementEnd:
            // This is the element's own end tag, because a child's start tag would already have
            // returned below.
            return result;
        case TokenElementStart:
            // Makes the reader invalid for good, as readNext resumes only after a premature end.
            // The text collected before the child is still returned.
            d->raiseError(ErrorUnexpectedElement, ZvString::fromLatin1("Expected character data."));
            return result;
        default:
            // An error, or the end of the input.
            if (d->type != TokenInvalid)
                d->raiseError(ErrorUnexpectedElement, ZvString::fromLatin1("Expected character data."));
            return result;
        }
    }
}

void ZvXmlStreamReader::skipCurrentElement()
{
    // The current element counts as already open. With one child inside, depth goes 1, 2, 1, 0 and
    // the loop stops on the element's own end tag. The token type is not checked, so a call made
    // inside an element's content reads to the end of that enclosing element.
    int depth = 1;
    while (depth > 0) {
        switch (readNext()) {
        case TokenElementStart:
            ++depth;
            break;
        case TokenElementEnd:
            --depth;
            break;
        // No more end tags can come, so waiting for depth 0 would loop forever. The token stays
        // current for the caller to examine.
        case TokenInvalid:
        case TokenDocumentEnd:
            return;
        default:
            break;
        }
    }
}
