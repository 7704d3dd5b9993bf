// The XML stream reader over arbitrary bytes: no crash or hang, sane positions,
// and the same trace whether the input comes whole, in random chunks, or in
// random chunks with pauses ("nothing yet") that end in premature ends the
// reader resumes from. The first two bytes choose the chunk sizes.
#include "fuzzcheck.h"
#include "io/zvbuffer.h"
#include "../tests/corelib/serialization/paceddevice.h"
#include "../tests/corelib/serialization/xmltrace.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

// Chunks of 1 to 17 bytes from a seeded generator; with pauses, about one
// read in four gives nothing yet.
class ChunkDevice : public PacedDevice
{
public:
    ChunkDevice(const std::string &data, unsigned seed, bool pauses)
        : PacedDevice(data, [this] { return next(); }), m_seed(seed | 1), m_pauses(pauses)
    {
    }

private:
    size_t next()
    {
        m_seed = m_seed * 1103515245u + 12345u;
        const unsigned r = m_seed >> 16;
        if (m_pauses && (r & 3) == 0)
            return 0;
        return 1 + (r >> 2) % 17;
    }

    unsigned m_seed;
    bool m_pauses;
};

// Trace lines are single lines: texts and messages have their line feeds escaped.
std::string lastLine(const std::string &trace)
{
    const size_t end = trace.size() - 1;
    const size_t start = trace.rfind('\n', end - 1);
    return trace.substr(start == std::string::npos ? 0 : start + 1);
}

std::string withoutLastLine(const std::string &trace)
{
    return trace.substr(0, trace.size() - lastLine(trace).size());
}

bool isEncodingError(const std::string &line)
{
    const std::string message = " Encountered incorrectly encoded content.\n";
    return line.rfind("Invalid 3 ", 0) == 0 && line.size() > message.size()
        && line.compare(line.size() - message.size(), message.size(), message) == 0;
}

bool isPrefix(const std::string &prefix, const std::string &s)
{
    return s.compare(0, prefix.size(), prefix) == 0;
}

// A decoding error is seen at the first read of the bytes that hold it: a
// whole-buffer read sees it earlier than a chunked one, which goes on up to
// that error or to another one before it.
bool sameUpToEncodingError(const std::string &whole, const std::string &chunked)
{
    if (!isEncodingError(lastLine(whole)))
        return whole == chunked;
    return isPrefix(withoutLastLine(whole), chunked) && lastLine(chunked).rfind("Invalid", 0) == 0;
}

void checkPositions(const ZvXmlStreamReader &reader)
{
    FUZZ_CHECK(reader.lineNumber() >= 1);
    FUZZ_CHECK(reader.columnNumber() >= 0);
}

std::string traceOf(ZvIODevice *device, long resumes)
{
    ZvXmlStreamReader reader(device);
    const std::string trace = xmltrace::trace(reader, resumes);
    checkPositions(reader);
    return trace;
}

// The reader's word that a characters token holds no carriage return, which
// callers trust to skip their own search, is never wrong.
void checkCarriageReturnWord(ZvIODevice *device)
{
    ZvXmlStreamReader reader(device);
    for (int tokens = 0; !reader.atEnd() && tokens < 1000000; ++tokens) {
        if (reader.readNext() == ZvXmlStreamReader::TokenCharacters && !reader.textMayHoldCarriageReturn())
            FUZZ_CHECK(!reader.text().contains(ZvChar('\r')));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2 || size > 65536)
        return 0;
    const unsigned seed = unsigned(data[0]) | (unsigned(data[1]) << 8);
    const std::string bytes(reinterpret_cast<const char *>(data) + 2, size - 2);

    ZvByteArray array(bytes.data(), int(bytes.size()));
    ZvBuffer buffer(&array);
    buffer.open(ZvIODevice::ReadOnly);
    const std::string whole = traceOf(&buffer, 0);
    FUZZ_CHECK(!whole.empty());
    {
        ZvBuffer again(&array);
        again.open(ZvIODevice::ReadOnly);
        checkCarriageReturnWord(&again);
        ChunkDevice pieces(bytes, seed, false);
        pieces.open(ZvIODevice::ReadOnly | ZvIODevice::Unbuffered);
        checkCarriageReturnWord(&pieces);
    }

    ChunkDevice chunks(bytes, seed, false);
    chunks.open(ZvIODevice::ReadOnly | ZvIODevice::Unbuffered);
    // Fewer than four bytes before the codec is chosen are a premature end too.
    const std::string chunked = traceOf(&chunks, long(bytes.size()) + 4);
    if (!sameUpToEncodingError(whole, chunked)) {
        std::fprintf(stderr, "whole:\n%s\nchunked:\n%s\n", whole.c_str(), chunked.c_str());
        FUZZ_CHECK(false);
    }

    // With pauses (also after the root, which the reader waits through) the
    // traces agree as well.
    ChunkDevice paused(bytes, seed, true);
    paused.open(ZvIODevice::ReadOnly | ZvIODevice::Unbuffered);
    const std::string resumed = traceOf(&paused, long(bytes.size()) * 4 + 16);
    const bool wholeBadlyEncoded = isEncodingError(lastLine(whole));
    const bool agrees = resumed == whole || (wholeBadlyEncoded && isPrefix(withoutLastLine(whole), resumed));
    if (!agrees) {
        std::fprintf(stderr, "whole:\n%s\nwith pauses:\n%s\n", whole.c_str(), resumed.c_str());
        FUZZ_CHECK(false);
    }
    return 0;
}
