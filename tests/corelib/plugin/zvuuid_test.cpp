/*
 * Checks a 16-byte identifier type through its printing, its parsing from UTF-16 and byte texts,
 * its filling from raw memory, its random creation and its comparison. Most tests lean on one
 * fixed identifier that is held twice, as text and as separate fields, so that printing and
 * parsing are each measured against something neither of them produced. Several tests write
 * straight into the object's memory and so depend on its fields filling 16 bytes without gaps, in
 * the byte order of a little-endian host. The parser has no error result, so a refused text shows
 * up as the null identifier.
 */
#include "plugin/zvuuid.h"

#include "text/zvbytearray.h"
#include "text/zvstring.h"
#include "tools/zvcryptographichash.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace {

const char sampleText[] = "{67c8770b-44f1-410a-ab9a-f9b5446f13ee}";

// Filled field by field rather than parsed from sampleText, so a mistake in the parser cannot make
// the expected value wrong as well.
ZvUuid sample()
{
    ZvUuid u;
    u.data1 = 0x67c8770bu;
    u.data2 = 0x44f1;
    u.data3 = 0x410a;
    const uchar d4[8] = { 0xab, 0x9a, 0xf9, 0xb5, 0x44, 0x6f, 0x13, 0xee };
    std::memcpy(u.data4, d4, 8);
    return u;
}

std::string str(const ZvString &s)
{
    // The temporary UTF-8 array lives until the returned std::string has copied it. The copy stops
    // at the first zero byte, which identifier texts do not contain.
    return s.toUtf8().constData();
}

TEST(ZvUuid, NullIdentifierAndItsText)
{
    const ZvUuid null;
    EXPECT_TRUE(null.isNull());
    EXPECT_EQ(str(null.toString()), "{00000000-0000-0000-0000-000000000000}");
    EXPECT_EQ(std::string(null.toByteArray().constData()), "{00000000-0000-0000-0000-000000000000}");
    EXPECT_TRUE(ZvUuid::fromString(ZvLatin1String("{00000000-0000-0000-0000-000000000000}")).isNull());
    EXPECT_FALSE(sample().isNull());
    // A single set bit anywhere is not null.
    for (int byte = 0; byte < 16; ++byte) {
        ZvUuid u;
        // Starting from a new null identifier each round leaves exactly one bit set, so a field
        // left out of isNull() fails for its own bytes. Access through uchar may alias any object.
        reinterpret_cast<uchar *>(&u)[byte] = 1;
        EXPECT_FALSE(u.isNull()) << byte;
    }
}

TEST(ZvUuid, TextFormIsLowerCaseWithBraces)
{
    EXPECT_EQ(str(sample().toString()), sampleText);
    const ZvByteArray bytes = sample().toByteArray();
    // 32 digits, 4 hyphens and 2 braces make 38.
    EXPECT_EQ(bytes.size(), 38);
    EXPECT_EQ(std::string(bytes.constData(), size_t(bytes.size())), sampleText);
}

// Fields are in host order, so 16 raw bytes land as little-endian integers.
TEST(ZvUuid, RawBytesFillTheFieldsInHostOrder)
{
    // The first three fields look reversed here: 0b 77 c8 67 reads as 0x67c8770b. The last eight
    // bytes belong to a byte array and keep their order.
    const uchar raw[16] = { 0x0b, 0x77, 0xc8, 0x67, 0xf1, 0x44, 0x0a, 0x41,
                            0xab, 0x9a, 0xf9, 0xb5, 0x44, 0x6f, 0x13, 0xee };
    ZvUuid u;
    std::memcpy(static_cast<void *>(&u), raw, 16);
    EXPECT_EQ(u, sample());
    EXPECT_EQ(str(u.toString()), sampleText);
}

TEST(ZvUuid, FilledFromSha1DigestBytes)
{
    // SHA-1("abc") = a9993e36 4706816a ba3e2571 7850c26c 9cd0d89d
    const ZvByteArray digest = ZvCryptographicHash::hash(ZvByteArray("abc"), ZvCryptographicHash::Sha1);
    ZvUuid u;
    // The digest has 20 bytes and the first 16 are used, so 9cd0d89d is dropped. Bytes a9 99 3e 36
    // print as 363e99a9, and no version digit is forced in: the third group stays 6a81.
    std::memcpy(static_cast<void *>(&u), digest.constData(), 16);
    EXPECT_EQ(str(u.toString()), "{363e99a9-0647-6a81-ba3e-25717850c26c}");
}

struct ParseCase
{
    const char *name;
    const char16_t *text;
    bool parses; // to sample()
};

// String texts: cut to 38 units, units above Latin-1 fail as non-digits.
TEST(ZvUuid, ParsesStringTexts)
{
    // Nothing after the last digit is checked, so a missing brace, an X or further text still
    // gives sample(). One opening brace is skipped; a second one stands where a digit is expected
    // and fails.
    const ParseCase cases[] = {
        { "braced", u"{67c8770b-44f1-410a-ab9a-f9b5446f13ee}", true },
        { "unbraced", u"67c8770b-44f1-410a-ab9a-f9b5446f13ee", true },
        { "upper case", u"{67C8770B-44F1-410A-AB9A-F9B5446F13EE}", true },
        { "no closing brace", u"{67c8770b-44f1-410a-ab9a-f9b5446f13ee", true },
        { "trailing text", u"{67c8770b-44f1-410a-ab9a-f9b5446f13ee}trailing", true },
        { "other closing", u"{67c8770b-44f1-410a-ab9a-f9b5446f13eeX", true },
        { "unbraced trailing", u"67c8770b-44f1-410a-ab9a-f9b5446f13ee\u0100\u0100", true },
        { "g instead of digit", u"{67c8770g-44f1-410a-ab9a-f9b5446f13ee}", false },
        { "g in last group", u"{67c8770b-44f1-410a-ab9a-f9b5446f13eg}", false },
        { "missing hyphen", u"{67c8770b44f1-410a-ab9a-f9b5446f13ee}", false },
        { "missing 4th hyphen", u"{67c8770b-44f1-410a-ab9af9b5446f13ee}", false },
        { "hyphen inside field 4", u"{67c8770b-44f1-410a-ab-9af9b5446f13ee}", false },
        { "non-Latin-1 digit", u"{67c8770b-44f1-410a-ab9a-f9b5446f13e\u0100}", false },
        { "Latin-1 0xE9", u"{67c8770b-44f1-410a-ab9a-f9b5446f13\u00e9e}", false },
        { "short", u"{67c8770b-44f1-410a-ab9a-f9b5446f13e", false },
        { "empty", u"", false },
        { "double brace", u"{{67c8770b-44f1-410a-ab9a-f9b5446f13ee}", false },
        { "blank first", u" 67c8770b-44f1-410a-ab9a-f9b5446f13ee", false },
    };
    for (const ParseCase &c : cases) {
        const ZvString text = ZvString::fromUtf16(c.text);
        const ZvUuid u = ZvUuid::fromString(ZvStringView(text));
        if (c.parses)
            EXPECT_EQ(u, sample()) << c.name;
        else
            EXPECT_TRUE(u.isNull()) << c.name;
        // The constructor must agree with fromString() on refused texts too.
        EXPECT_EQ(ZvUuid(text), u) << c.name;
    }
    EXPECT_TRUE(ZvUuid::fromString(ZvStringView()).isNull());
}

// Byte texts: judged by length first, then parsed like the string form.
TEST(ZvUuid, ParsesByteTexts)
{
    // The least length is 36 bytes, or 37 when the text starts with a brace. The row ending in
    // 0xE9 is 36 bytes long, so it passes the length test and fails on its last digit.
    const struct
    {
        const char *text;
        bool parses;
    } cases[] = {
        { "{67c8770b-44f1-410a-ab9a-f9b5446f13ee}", true },
        { "{67c8770b-44f1-410a-ab9a-f9b5446f13ee", true },      // 37 bytes, braced
        { "67c8770b-44f1-410a-ab9a-f9b5446f13ee", true },       // 36 bytes
        { "67c8770b-44f1-410a-ab9a-f9b5446f13eeff", true },     // trailing bytes
        { "67C8770B-44F1-410A-AB9A-F9B5446F13EE", true },
        { "{67c8770b-44f1-410a-ab9a-f9b5446f13e", false },      // 36 bytes with a brace
        { "67c8770b-44f1-410a-ab9a-f9b5446f13e", false },       // 35 bytes
        { "{67c8770b-44f1-410a-ab9a-f9b5446f1}", false },
        { "67c8770b-44f1-410a-ab9a-f9b5446f13e\xe9", false },
        { "", false },
    };
    for (const auto &c : cases) {
        const ZvUuid u = ZvUuid::fromString(ZvLatin1String(c.text));
        if (c.parses)
            EXPECT_EQ(u, sample()) << c.text;
        else
            EXPECT_TRUE(u.isNull()) << c.text;
        EXPECT_EQ(ZvUuid(ZvByteArray(c.text)), u) << c.text;
    }
}

// A short byte text is refused by its length, without reading it: the
// 35 bytes here are followed by digits that would otherwise complete it.
TEST(ZvUuid, ShortByteTextIsNotRead)
{
    const char buffer[] = "67c8770b-44f1-410a-ab9a-f9b5446f13ee";
    EXPECT_TRUE(ZvUuid::fromString(ZvLatin1String(buffer, 35)).isNull());
    EXPECT_EQ(ZvUuid::fromString(ZvLatin1String(buffer, 36)), sample());
    const char braced[] = "{67c8770b-44f1-410a-ab9a-f9b5446f13ee";
    // The brace takes one of the 36 bytes, which leaves 35 for the identifier: one too few.
    EXPECT_TRUE(ZvUuid::fromString(ZvLatin1String(braced, 36)).isNull());
}

TEST(ZvUuid, TextRoundTrip)
{
    for (int i = 0; i < 200; ++i) {
        const ZvUuid u = ZvUuid::createUuid();
        // The temporary string outlives the view on it, since both last until the end of the full
        // expression.
        EXPECT_EQ(ZvUuid::fromString(ZvStringView(u.toString())), u);
        const ZvByteArray bytes = u.toByteArray();
        EXPECT_EQ(ZvUuid::fromString(ZvLatin1String(bytes.constData(), bytes.size())), u);
    }
}

TEST(ZvUuid, CreatedIdentifiersAreVersion4Variant1)
{
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i) {
        const ZvUuid u = ZvUuid::createUuid();
        const std::string text = str(u.toString());
        // Must stop the test on failure, because fixed positions of the text are read next.
        ASSERT_EQ(text.size(), 38u);
        // The brace is at 0, the groups start at 1, 10, 15 and 20. Position 15 therefore holds the
        // top four bits of data3, and position 20 those of data4[0], whose leading bits 10 allow
        // just 8, 9, a and b.
        EXPECT_EQ(text[15], '4') << text;
        EXPECT_NE(std::string("89ab").find(text[20]), std::string::npos) << text;
        EXPECT_EQ(u.data3 >> 12, 4);
        EXPECT_EQ(u.data4[0] & 0xC0, 0x80);
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 1000u);
}

TEST(ZvUuid, Comparison)
{
    ZvUuid a = sample();
    ZvUuid b = sample();
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
    b.data4[7] ^= 1;
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a != b);
    // Makes both equal again, so that data2 is the only difference in the next check.
    b = a;
    b.data2 ^= 0x100;
    EXPECT_NE(a, b);
    EXPECT_NE(a, ZvUuid());
}

} // namespace
