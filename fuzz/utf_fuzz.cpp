// The UTF-8 and UTF-16 decoders over arbitrary bytes: no crash, no access
// outside the buffers, both UTF-8 forms and an independent decoder agree,
// UTF-16 fed in random pieces through a state equals one call, and
// well-formed text survives UTF-16 -> UTF-8 -> UTF-16 and Latin-1 round trips.
// Every registered codec fed in random pieces through a state equals one
// call, and what decodes without a fault encodes back to the same bytes.
#include "fuzzcheck.h"
#include "codecs/zvtextcodec.h"
#include "tests/corelib/text/utf8reference.h"
#include "text/zvstring.h"
#include "text/zvstringconverter_p.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

std::u16string units(const ZvString &s)
{
    return std::u16string(reinterpret_cast<const char16_t *>(s.constData()), size_t(s.size()));
}

void checkUtf8(const uint8_t *data, size_t size)
{
    const char *bytes = reinterpret_cast<const char *>(data);
    const int length = int(size);

    // Exactly one unit per byte on the heap: a write beyond shows.
    std::vector<ZvChar> buffer(size);
    const ZvChar *end = ZvUtf8::convertToUnicode(buffer.data(), bytes, length);
    FUZZ_CHECK(end >= buffer.data() && end <= buffer.data() + size);
    const std::u16string fromBuffer(reinterpret_cast<const char16_t *>(buffer.data()), size_t(end - buffer.data()));

    const ZvString s = ZvUtf8::convertToUnicode(bytes, length);
    FUZZ_CHECK(!s.isNull());
    FUZZ_CHECK(s.constData()[s.size()] == ZvChar(0));
    FUZZ_CHECK(units(s) == fromBuffer);
    FUZZ_CHECK(units(s) == referenceDecodeUtf8(data, size));
    FUZZ_CHECK(units(ZvString::fromUtf8(bytes, length)) == units(s));

    // The comparison decodes the same way, only without dropping a leading mark.
    const bool leadingMark = size >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF;
    if (!leadingMark)
        FUZZ_CHECK(ZvUtf8::compareUtf8(bytes, length, s.constData(), s.size()) == 0);

    // The decoded text is well-formed: encoding and decoding it again changes
    // nothing (a leading U+FEFF comes back as a mark and is dropped).
    const ZvByteArray again = ZvUtf8::convertFromUnicode(s.constData(), s.size());
    std::u16string expected = units(s);
    if (!expected.empty() && expected[0] == 0xFEFF)
        expected.erase(0, 1);
    FUZZ_CHECK(units(ZvUtf8::convertToUnicode(again.constData(), again.size())) == expected);
}

void checkUtf16(const uint8_t *data, size_t size)
{
    const char *bytes = reinterpret_cast<const char *>(data);
    // The last byte picks the byte order and seeds the piece sizes.
    const int byteOrder = size ? data[size - 1] % 3 : 0;
    std::minstd_rand rng(size ? data[0] * 131u + data[size / 2] : 1u);

    ZvTextCodec::ConverterState whole;
    const ZvString oneCall = ZvUtf16::convertToUnicode(bytes, int(size), &whole, byteOrder);
    FUZZ_CHECK(oneCall.constData()[oneCall.size()] == ZvChar(0));
    FUZZ_CHECK(size_t(oneCall.size()) <= size / 2);
    // Without a state only an odd last byte is lost.
    FUZZ_CHECK(units(ZvUtf16::convertToUnicode(bytes, int(size), nullptr, byteOrder)) == units(oneCall));

    ZvTextCodec::ConverterState state;
    std::u16string pieces;
    size_t at = 0;
    while (at < size) {
        const size_t piece = std::min<size_t>(size - at, rng() % 7);
        pieces += units(ZvUtf16::convertToUnicode(bytes + at, int(piece), &state, byteOrder));
        at += piece;
    }
    FUZZ_CHECK(pieces == units(oneCall));
    FUZZ_CHECK(state.pendingCount == whole.pendingCount);
    FUZZ_CHECK(state.stateData[1] == whole.stateData[1]);
    if (size >= 2) {
        FUZZ_CHECK(state.flags == whole.flags);
        FUZZ_CHECK(state.stateData[0] == whole.stateData[0]);
    }
}

void checkRoundTrips(const uint8_t *data, size_t size)
{
    std::u16string text(size / 2, u'\0');
    std::memcpy(text.data(), data, text.size() * 2);
    const ZvChar *u = reinterpret_cast<const ZvChar *>(text.data());
    const int n = int(text.size());

    bool wellFormed = true;
    bool latin1 = true;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        latin1 = latin1 && c <= 0xFF;
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
            ++i;
        else if (c >= 0xD800 && c <= 0xDFFF)
            wellFormed = false;
    }

    const ZvByteArray utf8 = ZvUtf8::convertFromUnicode(u, n);
    FUZZ_CHECK(utf8.size() <= 3 * n);
    FUZZ_CHECK(utf8.constData()[utf8.size()] == '\0');
    if (wellFormed) {
        FUZZ_CHECK(ZvUtf8::compareUtf8(utf8.constData(), utf8.size(), u, n) == 0);
        std::u16string expected = text;
        if (!expected.empty() && expected[0] == 0xFEFF)
            expected.erase(0, 1); // written as a mark, read back as one
        FUZZ_CHECK(units(ZvUtf8::convertToUnicode(utf8.constData(), utf8.size())) == expected);
    }

    const ZvString string(u, n);
    const ZvByteArray narrow = string.toLatin1();
    FUZZ_CHECK(narrow.size() == n);
    for (int i = 0; i < n; ++i)
        FUZZ_CHECK(uchar(narrow.constData()[i]) == (text[size_t(i)] > 0xFF ? uchar('?') : uchar(text[size_t(i)])));
    if (latin1)
        FUZZ_CHECK(units(ZvString::fromLatin1(narrow)) == text);
    // Narrowing a discarded string over its own block gives the same bytes.
    ZvString discard(u, n);
    const ZvByteArray inPlace = std::move(discard).toLatin1();
    FUZZ_CHECK(inPlace == narrow);
}

std::string bytesOf(const ZvByteArray &ba)
{
    return std::string(ba.constData(), size_t(ba.size()));
}

void checkCodecs(const uint8_t *data, size_t size)
{
    const char *bytes = reinterpret_cast<const char *>(data);
    const std::string input(bytes, size);
    for (const char *name : { "UTF-8", "UTF-16", "UTF-16BE", "UTF-16LE", "UTF-32", "UTF-32BE", "UTF-32LE",
                              "ISO-8859-1", "ISO-8859-15" }) {
        const ZvTextCodec *codec = ZvTextCodec::codecForName(ZvByteArray(name));
        FUZZ_CHECK(codec);
        ZvTextCodec::ConverterState whole;
        const ZvString oneCall = codec->convertToUnicode(bytes, int(size), &whole);
        FUZZ_CHECK(oneCall.constData()[oneCall.size()] == ZvChar(0));

        std::minstd_rand rng(uint32_t(size) * 2654435761u + uint32_t(name[4]));
        ZvTextCodec::ConverterState state;
        std::u16string pieces;
        size_t at = 0;
        while (at < size) {
            // Never an empty piece: that would end the stream.
            const size_t piece = std::min<size_t>(size - at, 1 + rng() % 9);
            pieces += units(codec->convertToUnicode(bytes + at, int(piece), &state));
            at += piece;
        }
        FUZZ_CHECK(pieces == units(oneCall));
        FUZZ_CHECK(state.pendingCount == whole.pendingCount);
        FUZZ_CHECK(state.invalidCount == whole.invalidCount);

        // Without a fault and with nothing left over, encoding gives the
        // bytes back, less a byte-order mark the decoder took.
        if (whole.invalidCount || whole.pendingCount)
            continue;
        const std::string n(name);
        if (n == "UTF-16" || n == "UTF-32" || (n.rfind("UTF-16", 0) == 0 && size % 2))
            continue; // the byte order was detected, or an odd byte was dropped
        ZvTextCodec::ConverterState encoding(ZvTextCodec::HeaderDone);
        const std::string again = bytesOf(codec->convertFromUnicode(oneCall.constData(), oneCall.size(), &encoding));
        FUZZ_CHECK(encoding.invalidCount == 0);
        FUZZ_CHECK(again.size() <= input.size());
        FUZZ_CHECK(input.compare(input.size() - again.size(), again.size(), again) == 0);
        const size_t markSize = input.size() - again.size();
        FUZZ_CHECK(markSize == 0 || markSize == (n == "UTF-8" ? 3u : n.rfind("UTF-16", 0) == 0 ? 2u : 4u));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    checkUtf8(data, size);
    checkUtf16(data, size);
    checkRoundTrips(data, size);
    checkCodecs(data, size);
    return 0;
}
