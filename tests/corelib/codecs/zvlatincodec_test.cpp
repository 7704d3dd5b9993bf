/*
 * Checks ISO-8859-1 and ISO-8859-15 in both directions against written bytes and units. The codecs
 * are looked up by name and called through the shared helpers, with and without a converter state.
 * The state brings in the flag that selects the replacement byte and takes out the number of units
 * that had no byte. The last test sends decoded bytes back through the encoder, which succeeds
 * only if no two bytes share a character.
 */
#include "codecs/zvlatincodec_p.h"
#include "codectestutil.h"

#include <gtest/gtest.h>

using namespace codectest;

namespace {

using State = ZvTextCodec::ConverterState;

TEST(ZvLatinCodecTest, Decoding)
{
    EXPECT_EQ(decode(codec("ISO-8859-15"), "\xA4"), u"\u20AC");
    EXPECT_EQ(decode(codec("ISO-8859-1"), "\xA4"), u"\u00A4");
    // The first eight bytes are the places where the two sets differ; A5 and FF are the same in
    // both.
    EXPECT_EQ(decode(codec("ISO-8859-15"), "\xA4\xA6\xA8\xB4\xB8\xBC\xBD\xBE\xA5\xFF"),
              u"\u20AC\u0160\u0161\u017D\u017E\u0152\u0153\u0178\u00A5\u00FF");
    for (const char *name : { "ISO-8859-1", "ISO-8859-15" }) {
        SCOPED_TRACE(name);
        // A null pointer gives a null string, while a valid pointer with length 0 gives an empty
        // one that is not null.
        EXPECT_TRUE(codec(name)->convertToUnicode(nullptr, 0, nullptr).isNull());
        const ZvString empty = codec(name)->convertToUnicode("", 0, nullptr);
        EXPECT_FALSE(empty.isNull());
        EXPECT_TRUE(empty.isEmpty());
        // The state is not touched: nothing waits, nothing is counted.
        State state;
        EXPECT_EQ(decode(codec(name), std::string("a\0\xE9", 3), &state), std::u16string(u"a\0\u00E9", 3));
        EXPECT_EQ(state.invalidCount, 0);
        EXPECT_FALSE(state.flags);
    }
}

TEST(ZvLatinCodecTest, Encoding)
{
    struct Case
    {
        const char *codec;
        std::u16string units;
        bool toNull;
        std::string expected;
        int invalid;
    } const cases[] = {
        { "ISO-8859-15", u"\u00A4", false, "?", 1 },
        { "ISO-8859-15", u"\u20AC", false, "\xA4", 0 },
        { "ISO-8859-15", u"\u00E9", false, "\xE9", 0 },
        { "ISO-8859-15", u"\u0160\u0161\u017D\u017E\u0152\u0153\u0178", false, "\xA6\xA8\xB4\xB8\xBC\xBD\xBE", 0 },
        { "ISO-8859-15", u"\u00A6\u00A8\u00B4\u00B8\u00BC\u00BD\u00BE\u00A5", true, std::string(7, '\0') + "\xA5", 7 },
        { "ISO-8859-1", u"\u20AC", false, "?", 1 },
        { "ISO-8859-1", u"\u20AC", true, std::string(1, '\0'), 1 },
        { "ISO-8859-1", u"\U0001F600", false, "??", 2 },
        { "ISO-8859-15", u"\U0001F600", false, "??", 2 },
        { "ISO-8859-1", u"abc\u00FF\u0100 0123456789abcdefghij", false, "abc\xFF? 0123456789abcdefghij", 1 },
        { "ISO-8859-1", u"", false, "", 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.codec) + " " + hex(c.units));
        State state(c.toNull ? ZvTextCodec::InvalidToNull : ZvTextCodec::NoConversionFlags);
        // A count left in the state beforehand must not change the bytes written.
        state.pendingCount = 3;
        const std::string got = encode(codec(c.codec), c.units, &state);
        EXPECT_EQ(hex(got), hex(c.expected));
        EXPECT_EQ(got.size(), c.units.size());
        EXPECT_EQ(state.invalidCount, c.invalid);
        // A call without a state has no way to pass InvalidToNull, so only the "?" cases can be
        // repeated that way.
        if (!c.toNull) {
            EXPECT_EQ(hex(encode(codec(c.codec), c.units)), hex(c.expected));
        }
    }
}

TEST(ZvLatinCodecTest, EveryByteRoundTrips)
{
    for (const char *name : { "ISO-8859-1", "ISO-8859-15" }) {
        std::string all;
        for (int b = 0; b < 256; ++b)
            all += char(b);
        const std::u16string units = decode(codec(name), all);
        ASSERT_EQ(units.size(), 256u);
        State state;
        EXPECT_EQ(encode(codec(name), units, &state), all) << name;
        EXPECT_EQ(state.invalidCount, 0);
    }
}

} // namespace
