// The codecs against the C library's iconv on the same text.
#include "codectestutil.h"

#include <gtest/gtest.h>

#include <iconv.h>
#include <random>

using namespace codectest;

namespace {

// Converts with iconv; fails the test when iconv cannot.
std::string iconvConvert(const char *to, const char *from, const std::string &in)
{
    // iconv_open takes the target first and the source second.
    iconv_t cd = iconv_open(to, from);
    EXPECT_NE(cd, iconv_t(-1)) << from << " -> " << to;
    if (cd == iconv_t(-1))
        return std::string();
    // Four bytes for each input byte is more than these conversions need (at most double, as from
    // ASCII in UTF-16 to UTF-32), so a single call to iconv is enough.
    std::string out(in.size() * 4 + 16, '\0');
    char *inp = const_cast<char *>(in.data());
    size_t inLeft = in.size();
    char *outp = out.data();
    size_t outLeft = out.size();
    const size_t r = iconv(cd, &inp, &inLeft, &outp, &outLeft);
    EXPECT_NE(r, size_t(-1)) << from << " -> " << to;
    iconv_close(cd);
    // iconv has lowered outLeft by what it wrote, so the difference is the length of the result.
    out.resize(out.size() - outLeft);
    return out;
}

// Takes the units as they lie in memory, which is UTF-16LE only on a little-endian machine.
std::string utf16le(const std::u16string &units)
{
    return std::string(reinterpret_cast<const char *>(units.data()), units.size() * 2);
}

// Valid text of every range: ASCII, two- and three-byte forms, pairs; never
// a surrogate of its own and never U+FEFF (a mark at the start).
std::u16string randomText(std::minstd_rand &rng, size_t length)
{
    std::u16string text;
    // A pair is added as a whole, so the text can end up one unit longer than asked.
    while (text.size() < length) {
        char32_t c;
        switch (rng() % 4) {
        case 0: c = 0x20 + rng() % 0x5f; break;
        case 1: c = 0x80 + rng() % 0x780; break;
        case 2: c = 0x800 + rng() % 0xf800; break;
        default: c = 0x10000 + rng() % 0x100000; break;
        }
        // Draws again without adding anything, so the length still has to be reached by other
        // characters.
        if ((c >= 0xd800 && c <= 0xdfff) || c == 0xfeff)
            continue;
        if (c >= 0x10000) {
            // 0xd7c0 is 0xd800 less 0x40, the 0x10000 offset shifted by ten bits. U+1F600 gives
            // 0xd7c0 + 0x7d = 0xd83d and 0xdc00 + 0x200 = 0xde00.
            text += char16_t(0xd7c0 + (c >> 10));
            text += char16_t(0xdc00 + (c & 0x3ff));
        } else {
            text += char16_t(c);
        }
    }
    return text;
}

TEST(ZvCodecIconvTest, UnicodeCodecsAgree)
{
    struct Case
    {
        const char *codec;
        const char *iconvName;
        const char *mark; // written by our stateless encoder
        // The length is given apart because the UTF-32 marks contain zero bytes, where a plain C
        // string would end.
        size_t markSize;
    } const cases[] = {
        { "UTF-8", "UTF-8", "", 0 },
        { "UTF-16", "UTF-16LE", "\xFF\xFE", 2 },
        { "UTF-16LE", "UTF-16LE", "\xFF\xFE", 2 },
        { "UTF-16BE", "UTF-16BE", "\xFE\xFF", 2 },
        { "UTF-32", "UTF-32LE", "\xFF\xFE\0\0", 4 },
        { "UTF-32LE", "UTF-32LE", "\xFF\xFE\0\0", 4 },
        { "UTF-32BE", "UTF-32BE", "\0\0\xFE\xFF", 4 },
    };
    // The fixed seed gives the same texts on every run, so a failure can be repeated.
    std::minstd_rand rng(7);
    for (int round = 0; round < 20; ++round) {
        const std::u16string text = randomText(rng, 1 + rng() % 300);
        for (const Case &c : cases) {
            SCOPED_TRACE(c.codec);
            // With the byte order in its name iconv writes no mark, so the mark of our encoder is
            // put in front for the comparison. The same bytes without a mark also show that plain
            // "UTF-16" and "UTF-32" are read as little-endian.
            const std::string theirs = iconvConvert(c.iconvName, "UTF-16LE", utf16le(text));
            ZvTextCodec *ours = codec(c.codec);
            EXPECT_EQ(encode(ours, text), std::string(c.mark, c.markSize) + theirs);
            EXPECT_EQ(hex(decode(ours, theirs)), hex(text));
            ZvTextCodec::ConverterState state;
            EXPECT_EQ(hex(decode(ours, theirs, &state)), hex(text));
            EXPECT_EQ(state.invalidCount, 0);
            EXPECT_EQ(state.pendingCount, 0);
        }
    }
}

TEST(ZvCodecIconvTest, EveryLatinByteBothWays)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
    for (const char *name : { "ISO-8859-1", "ISO-8859-15" }) {
        SCOPED_TRACE(name);
        const std::string theirs = iconvConvert("UTF-16LE", name, all);
        const std::u16string ours = decode(codec(name), all);
        EXPECT_EQ(utf16le(ours), theirs);
        // The way back starts from our own units, which the line before has already held against
        // iconv.
        EXPECT_EQ(iconvConvert(name, "UTF-16LE", utf16le(ours)), encode(codec(name), ours));
    }
}

} // namespace
