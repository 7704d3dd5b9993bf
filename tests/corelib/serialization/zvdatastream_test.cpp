/*
 * Pins down the bytes that a binary stream writes for integers, texts and byte arrays, and how it
 * reads texts back, including input that ends too early. Each layout is written twice, once into a
 * byte array and once through a buffer device, and both must give the same bytes. Integers go out
 * with the high byte first, and texts and byte arrays follow a four-byte length.
 */
#include "serialization/zvdatastream.h"

#include "io/zvbuffer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string bytesOf(const ZvByteArray &array)
{
    return std::string(array.constData(), size_t(array.size()));
}

TEST(ZvDataStreamTest, ByteLayouts)
{
    // The length counts bytes, not characters: "A" and the euro sign are two units, so it is 4. A
    // null value is written as ff ff ff ff, which keeps it apart from an empty one with length 0.
    const struct
    {
        const char *what;
        void (*write)(ZvDataStream &);
        std::string bytes;
    } cases[] = {
        { "signed byte", [](ZvDataStream &s) { s << static_cast<signed char>(-2); }, std::string("\xfe", 1) },
        { "short", [](ZvDataStream &s) { s << short(0x1234); }, std::string("\x12\x34", 2) },
        { "int", [](ZvDataStream &s) { s << int(-2); }, std::string("\xff\xff\xff\xfe", 4) },
        { "null text", [](ZvDataStream &s) { s << ZvString(); }, std::string("\xff\xff\xff\xff", 4) },
        { "empty text", [](ZvDataStream &s) { s << ZvString(""); }, std::string("\0\0\0\0", 4) },
        { "text", [](ZvDataStream &s) { s << ZvString::fromUtf8("A\xe2\x82\xac"); },
          std::string("\0\0\0\4\0A\x20\xac", 8) },
        { "null bytes", [](ZvDataStream &s) { s << ZvByteArray(); }, std::string("\xff\xff\xff\xff", 4) },
        { "bytes", [](ZvDataStream &s) { s << ZvByteArray("ab"); }, std::string("\0\0\0\2ab", 6) },
        { "raw", [](ZvDataStream &s) { s.writeRawData("xyz", 3); }, "xyz" },
    };
    for (const auto &c : cases) {
        // The old content must be gone afterwards: a stream opened on an array replaces it instead
        // of appending.
        ZvByteArray array("stale");
        {
            ZvDataStream stream(&array);
            c.write(stream);
            EXPECT_EQ(stream.status(), ZvDataStream::Ok);
        }
        EXPECT_EQ(bytesOf(array), c.bytes) << c.what;

        ZvByteArray device;
        ZvBuffer buffer(&device);
        buffer.open(ZvIODevice::WriteOnly);
        ZvDataStream stream(&buffer);
        c.write(stream);
        buffer.close();
        EXPECT_EQ(bytesOf(device), c.bytes) << c.what;
    }
}

TEST(ZvDataStreamTest, ReadsTextsBack)
{
    ZvByteArray array;
    {
        ZvDataStream out(&array);
        out << ZvString::fromUtf8("h\xc3\xa9") << ZvString() << ZvString("") << int(7);
    }
    ZvDataStream in(array);
    ZvString a, b, c;
    int n = 0;
    in >> a >> b >> c >> n;
    EXPECT_EQ(a, ZvString::fromUtf8("h\xc3\xa9"));
    // Null and empty must come back as different values, as their length words differ.
    EXPECT_TRUE(b.isNull());
    EXPECT_FALSE(c.isNull());
    EXPECT_TRUE(c.isEmpty());
    EXPECT_EQ(n, 7);
    EXPECT_TRUE(in.atEnd());
    EXPECT_EQ(in.status(), ZvDataStream::Ok);
}

TEST(ZvDataStreamTest, ShortInput)
{
    const struct
    {
        // In order: half a length word, 4 bytes promised but 2 present, an odd length that cannot
        // be whole 16-bit units although its 3 bytes are there, and a length of 2147483646 with
        // nothing behind it.
        std::string bytes;
    } cases[] = {
        { std::string("\0\0", 2) },
        { std::string("\0\0\0\4\0A", 6) },
        { std::string("\0\0\0\3\0A\0", 7) },
        { std::string("\x7f\xff\xff\xfe", 4) },
    };
    for (const auto &c : cases) {
        ZvDataStream in(ZvByteArray(c.bytes.data(), int(c.bytes.size())));
        // Starts with content to show that a failed read resets the target to null.
        ZvString text(ZvLatin1String("old"));
        in >> text;
        EXPECT_TRUE(text.isNull());
        EXPECT_EQ(in.status(), ZvDataStream::ReadPastEnd);
        in >> text;
        // The error stays set when reading goes on.
        EXPECT_EQ(in.status(), ZvDataStream::ReadPastEnd);
    }
}

} // namespace
