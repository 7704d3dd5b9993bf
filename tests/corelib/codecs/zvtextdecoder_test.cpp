#include "codecs/zvtextdecoder.h"
#include "codectestutil.h"

#include <gtest/gtest.h>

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

} // namespace
