#include "codecs/zvtextdecoder.h"
#include "codectestutil.h"

#include <gtest/gtest.h>

#include <random>

using namespace codectest;

namespace {

std::u16string feed(ZvTextDecoder &decoder, const std::string &bytes)
{
    ZvString out;
    decoder.toUnicode(&out, bytes.data(), int(bytes.size()));
    return u16(out);
}

TEST(ZvTextDecoderTest, Utf8AcrossChunks)
{
    ZvTextDecoder decoder(ZvTextCodec::codecForMib(106));
    EXPECT_EQ(feed(decoder, "\xEF\xBB\xBF" "a\xE2"), u"a");
    EXPECT_EQ(feed(decoder, "\x82"), u"");
    EXPECT_EQ(feed(decoder, "\xAC\xEF\xBB\xBF"), u"\u20AC\uFEFF");
    EXPECT_FALSE(decoder.hasFailure());
    EXPECT_EQ(feed(decoder, "\xC3\x28"), u"\uFFFD(");
    EXPECT_TRUE(decoder.hasFailure());
    EXPECT_EQ(feed(decoder, "ok"), u"ok");
    EXPECT_TRUE(decoder.hasFailure()); // stays
}

TEST(ZvTextDecoderTest, Utf16KeepsTheOddByte)
{
    ZvTextDecoder decoder(ZvTextCodec::codecForMib(1015));
    EXPECT_EQ(feed(decoder, std::string("\xFE\xFF\0", 3)), u"");
    EXPECT_EQ(feed(decoder, std::string("A\0", 2)), u"A");
    EXPECT_EQ(feed(decoder, std::string("B", 1)), u"B");
    EXPECT_FALSE(decoder.hasFailure());
}

TEST(ZvTextDecoderTest, Latin1ReusesTheTarget)
{
    ZvTextDecoder decoder(ZvTextCodec::codecForMib(4));
    ZvString target;
    decoder.toUnicode(&target, "\xFF\x80" "abc", 5);
    EXPECT_EQ(u16(target), u"\u00FF\u0080abc");
    const ZvChar *buffer = target.constData();
    decoder.toUnicode(&target, "xy", 2);
    EXPECT_EQ(u16(target), u"xy");
    EXPECT_EQ(target.constData(), buffer);
    decoder.toUnicode(&target, "", 0);
    EXPECT_TRUE(target.isEmpty());
    EXPECT_FALSE(decoder.hasFailure());
}

TEST(ZvTextDecoderTest, OtherCodecsThroughTheirSlot)
{
    ZvTextDecoder decoder(ZvTextCodec::codecForName(ZvByteArray("ISO-8859-15")));
    EXPECT_EQ(feed(decoder, "\xA4"), u"\u20AC");
    ZvTextDecoder utf32(ZvTextCodec::codecForMib(1018));
    EXPECT_EQ(feed(utf32, std::string("\0\0", 2)), u"");
    EXPECT_EQ(feed(utf32, std::string("\0A\0\0", 4)), u"A");
    EXPECT_FALSE(utf32.hasFailure());
    EXPECT_EQ(feed(utf32, std::string("\xD8\0", 2)), u"\uFFFD"); // 00 00 D8 00 with the two waiting
    EXPECT_TRUE(utf32.hasFailure());
}

// UTF-8 pieces for the random streams: runs of ASCII long enough for the wide
// copy, every well-formed length, the byte-order mark, and ill-formed bytes
// (stray continuations, cut sequences, overlong and surrogate forms, bytes
// that never start a sequence).
std::string randomUtf8(std::mt19937 &rng)
{
    static const char *const pieces[] = {
        "a", "<unit id=\"x\">", "\n", "\xC3\xA9", "\xD0\x96", "\xE2\x82\xAC", "\xE4\xB8\xAD", "\xEF\xBB\xBF",
        "\xF0\x9F\x98\x80", "\xF4\x8F\xBF\xBF", "\x80", "\xBF", "\xC3", "\xE2\x82", "\xF0\x9F\x98", "\xC0\xAF",
        "\xC1\xBF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF5\x80\x80\x80", "\xFF", "\xFE", "\xF8\x88\x80\x80\x80",
    };
    const size_t count = sizeof pieces / sizeof pieces[0];
    std::string bytes;
    if (rng() % 4 == 0)
        bytes += "\xEF\xBB\xBF";
    const int n = int(rng() % 60);
    for (int i = 0; i < n; ++i) {
        if (rng() % 5 == 0)
            bytes.append(size_t(rng() % 70), char('A' + rng() % 26));
        else
            bytes += pieces[rng() % count];
    }
    return bytes;
}

// The decoder fills the caller's string in place; the codec's own conversion
// makes a new one each time. Both must give the same units chunk by chunk,
// whatever the split, and a copy of an earlier result must keep its units.
TEST(ZvTextDecoderTest, Utf8InPlaceMatchesTheCodecOverRandomChunks)
{
    const ZvTextCodec *codec = ZvTextCodec::codecForMib(106);
    std::mt19937 rng(72);
    int kept = 0;
    for (int round = 0; round < 3000; ++round) {
        const std::string bytes = randomUtf8(rng);
        ZvTextDecoder decoder(codec);
        ZvTextCodec::ConverterState state;
        ZvString target;
        if (rng() % 3 == 0)
            target.reserve(int(rng() % 200));
        std::u16string whole;
        size_t at = 0;
        while (at <= bytes.size()) {
            // An empty piece ends the stream (a sequence still open is
            // replaced), so only the last piece is empty.
            const size_t length = std::min(bytes.size() - at, size_t(rng() % 4 == 0 ? 1 + rng() % 200 : 1 + rng() % 5));
            const char *chunk = bytes.data() + at;
            ZvString copy;
            std::u16string copied;
            if (rng() % 3 == 0) {
                copy = target; // shares the target's block
                copied = u16(copy);
            }
            decoder.toUnicode(&target, chunk, int(length));
            const ZvString expected = codec->convertToUnicode(chunk, int(length), &state);
            ASSERT_EQ(hex(u16(target)), hex(u16(expected))) << "round " << round << " at " << at << " of "
                                                            << hex(bytes);
            ASSERT_FALSE(target.isNull());
            ASSERT_EQ(decoder.hasFailure(), state.invalidCount != 0) << "round " << round;
            if (!copied.empty()) {
                ASSERT_EQ(hex(u16(copy)), hex(copied)) << "round " << round;
                ++kept;
            }
            whole += u16(target);
            at += length;
            if (length == 0 && at == bytes.size())
                break;
        }
        // Nothing is lost between the chunks: the same as one piece and the
        // empty piece that ends it.
        ZvTextCodec::ConverterState once;
        ZvString single = codec->convertToUnicode(bytes.data(), int(bytes.size()), &once);
        single += codec->convertToUnicode(bytes.data(), 0, &once);
        ASSERT_EQ(hex(whole), hex(u16(single))) << "round " << round << ": " << hex(bytes);
    }
    EXPECT_GT(kept, 1000);
}

} // namespace
